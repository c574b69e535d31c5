/* The code page of the system, as GNU libiconv's locale_charset() names it ("CP1252"). */
#ifndef BKD_LOCALCHARSET_H
#define BKD_LOCALCHARSET_H

#ifdef __cplusplus
extern "C" {
#endif

const char* locale_charset(void);

#ifdef __cplusplus
}
#endif

#endif
