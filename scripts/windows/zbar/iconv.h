/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The part of iconv that ZBar uses to turn a QR code's text into UTF-8, on Windows' own code page
   conversions: mingw-w64 has no iconv. Conversions into UTF-8 only, from UTF-8, ISO 8859-1 to -16,
   Shift JIS, Big5 and CP437. Renamed so that it cannot meet another iconv in a program. */
#pragma once
#include <stddef.h>

typedef void* iconv_t;
#define iconv_open zbar_win_iconv_open
#define iconv zbar_win_iconv
#define iconv_close zbar_win_iconv_close

iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft);
int iconv_close(iconv_t cd);
