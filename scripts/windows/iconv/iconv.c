/* iconv over MultiByteToWideChar / WideCharToMultiByte: any code page the system knows (and
   UTF-16LE, UTF-8) into any other, converted whole. Enough for freexl, which converts each text
   of a workbook in one call. */
#include "iconv.h"
#include "localcharset.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* The one page number these functions handle by copying UTF-16 units directly instead of calling
   the Windows conversion. */
enum { kUtf16Le = 1200 };

/* The pair of pages chosen by iconv_open, allocated there and released by iconv_close. */
struct converter {
    UINT from;
    UINT to;
};

/* Case-insensitive ASCII comparison that holds only when both strings end together: "utf-8"
   matches "UTF-8", but "UTF-8X" does not. */
static int same(const char* a, const char* b) {
    while (*a && *b) {
        if (toupper((unsigned char)*a) != toupper((unsigned char)*b))
            return 0;
        ++a;
        ++b;
    }
    return *a == *b;
}

/* "UTF-8", "UTF-16LE", "CP1252", "WINDOWS-1252", "ISO-8859-1", "ASCII", a bare number. */
static int codePage(const char* name, UINT* page) {
    /* Copies at most 63 characters, so a longer name is cut short before matching. */
    char plain[64];
    size_t n = 0;
    for (; name[n] && n + 1 < sizeof plain; ++n)
        plain[n] = name[n];
    plain[n] = 0;
    /* Cutting at "//" makes "UTF-8//IGNORE" resolve as plain "UTF-8"; the suffix changes nothing
       about how the conversion behaves. */
    char* slash = strstr(plain, "//"); /* "//IGNORE", "//TRANSLIT" */
    if (slash)
        *slash = 0;
    if (same(plain, "UTF-8") || same(plain, "UTF8"))
        return *page = CP_UTF8, 1;
    if (same(plain, "UTF-16LE") || same(plain, "UTF16LE") || same(plain, "UCS-2LE"))
        return *page = kUtf16Le, 1;
    if (same(plain, "ASCII") || same(plain, "US-ASCII"))
        return *page = 20127, 1;
    if (same(plain, "MACINTOSH") || same(plain, "MAC"))
        return *page = 10000, 1;
    /* "CP1252", "WINDOWS-1252" and a bare "1252" all leave "1252" to parse, giving page 1252. */
    const char* digits = plain;
    if (!strncmp(plain, "CP", 2) || !strncmp(plain, "cp", 2))
        digits = plain + 2;
    else if (!strncasecmp(plain, "WINDOWS-", 8))
        digits = plain + 8;
    else if (!strncasecmp(plain, "ISO-8859-", 9)) {
        *page = 28590 + (UINT)atoi(plain + 9);
        /* For example, "ISO-8859-1" gives 28590 + 1 = 28591; a suffix that is not a positive
           number is rejected. */
        return atoi(plain + 9) > 0;
    }
    if (!*digits)
        return 0;
    /* Any non-digit rejects the name, so a name like "CPX" fails. */
    for (const char* d = digits; *d; ++d)
        if (!isdigit((unsigned char)*d))
            return 0;
    *page = (UINT)atoi(digits);
    return *page > 0;
}

/* Target first, then source, as in the POSIX signature; an unknown name on either side fails with
   EINVAL. */
iconv_t iconv_open(const char* to, const char* from) {
    struct converter c;
    if (!codePage(to, &c.to) || !codePage(from, &c.from)) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    struct converter* out = malloc(sizeof c);
    if (!out) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    *out = c;
    return out;
}

int iconv_close(iconv_t cd) {
    free(cd);
    return 0;
}

size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
    const struct converter* c = cd;
    if (!in || !*in || !inLeft || *inLeft == 0)
        return 0; /* no shift state to reset */
    /* Lengths above INT_MAX are refused because the Windows calls take int counts. */
    if (*inLeft > 0x7fffffff) {
        errno = EINVAL;
        return (size_t)-1;
    }
    /* To UTF-16 first. */
    WCHAR* wide = NULL;
    int wideCount = 0;
    if (c->from == kUtf16Le) {
        /* Two bytes make one unit. */
        wideCount = (int)(*inLeft / 2);
        wide = malloc((size_t)wideCount * sizeof(WCHAR) + 1);
        if (!wide) {
            errno = ENOMEM;
            return (size_t)-1;
        }
        memcpy(wide, *in, (size_t)wideCount * sizeof(WCHAR));
    } else {
        /* The first call only sizes the buffer; the second fills it. */
        wideCount = MultiByteToWideChar(c->from, 0, *in, (int)*inLeft, NULL, 0);
        if (wideCount <= 0) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        wide = malloc((size_t)wideCount * sizeof(WCHAR));
        if (!wide) {
            errno = ENOMEM;
            return (size_t)-1;
        }
        MultiByteToWideChar(c->from, 0, *in, (int)*inLeft, wide, wideCount);
    }
    /* Then into the target. */
    size_t bytes = 0;
    if (c->to == kUtf16Le) {
        bytes = (size_t)wideCount * sizeof(WCHAR);
        /* Fails with E2BIG, writing nothing, when the output space is too small. */
        if (bytes > *outLeft) {
            free(wide);
            errno = E2BIG;
            return (size_t)-1;
        }
        memcpy(*out, wide, bytes);
    } else {
        /* The sizing call, made so that space can be checked before anything is written. */
        const int needed = WideCharToMultiByte(c->to, 0, wide, wideCount, NULL, 0, NULL, NULL);
        if (needed < 0 || (size_t)needed > *outLeft) {
            free(wide);
            errno = needed < 0 ? EILSEQ : E2BIG;
            return (size_t)-1;
        }
        bytes = (size_t)WideCharToMultiByte(c->to, 0, wide, wideCount, *out, (int)*outLeft,
                                            NULL, NULL);
    }
    /* The whole input is consumed in one call; on every error path the function returns before
       this point, so neither pointer nor count has moved. */
    free(wide);
    *in += *inLeft;
    *inLeft = 0;
    *out += bytes;
    *outLeft -= bytes;
    return 0;
}

const char* locale_charset(void) {
    /* A static buffer that every call overwrites; with ANSI code page 1252 the name is "CP1252". */
    static char name[16];
    snprintf(name, sizeof name, "CP%u", GetACP());
    return name;
}
