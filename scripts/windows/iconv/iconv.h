/* The part of iconv that freexl uses, over the code pages of the Windows API: conversions from a
   code page (or UTF-16) into UTF-8. Debian has no iconv for MinGW. */
#ifndef BKD_ICONV_H
#define BKD_ICONV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* iconv_t;

iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
