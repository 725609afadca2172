/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "iconv.h"

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Converts text in a few named encodings to UTF-8 by way of UTF-16, using Windows' code page
   functions. Opening a conversion stores the code page number in the descriptor itself, so nothing
   is allocated and closing has nothing to free. No state is kept between calls, and the caller's
   pointers and counts move only after the whole input has been converted. */
static unsigned CodePage(const char* name)
{
    static const struct
    {
        const char* name;
        unsigned codePage;
    } known[] = { { "UTF-8", CP_UTF8 }, { "SJIS", 932 }, { "BIG-5", 950 }, { "CP437", 437 } };
    for (size_t i = 0; i < sizeof known / sizeof *known; ++i)
        if (strcmp(name, known[i].name) == 0)
            return known[i].codePage;
    /* ISO8859-1 ... ISO8859-16 are code pages 28591 ... 28606. */
    if (strncmp(name, "ISO8859-", 8) == 0) {
        /* atoi gives 0 when no digits follow, which the range check turns away; "ISO8859-15" gives
           15 and so 28605. */
        const int part = atoi(name + 8);
        if (part >= 1 && part <= 16)
            return 28590 + (unsigned)part;
    }
    return 0;
}

iconv_t iconv_open(const char* to, const char* from)
{
    const unsigned codePage = CodePage(from);
    if (strcmp(to, "UTF-8") != 0 || codePage == 0 || !IsValidCodePage(codePage)) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    return (iconv_t)(uintptr_t)codePage;
}

/* Converts the whole input at once, as ZBar asks: any byte that is not text in the code page
   fails it (EILSEQ), and so does too little room for the result (E2BIG), with nothing
   consumed. */
size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft)
{
    /* A null input is iconv's request to reset the conversion state; there is none, so it succeeds
       at once. */
    if (!in || !*in || *inLeft == 0)
        return 0;
    /* The Windows functions take lengths as int, so a larger count would be cut short by the casts
       below. */
    if (*inLeft > INT_MAX) {
        errno = E2BIG;
        return (size_t)-1;
    }
    const unsigned codePage = (unsigned)(uintptr_t)cd;
    const int wide
        = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, *in, (int)*inLeft, NULL, 0);
    if (wide <= 0) {
        errno = EILSEQ;
        return (size_t)-1;
    }
    wchar_t* text = malloc(sizeof(wchar_t) * (size_t)wide);
    if (!text) {
        errno = ENOMEM;
        return (size_t)-1;
    }
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, *in, (int)*inLeft, text, wide);
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, wide, NULL, 0, NULL, NULL);
    /* Room is checked before anything is written, so a failure leaves the output buffer untouched. */
    if (length <= 0 || (size_t)length > *outLeft) {
        free(text);
        /* Set after free, which might itself change errno. */
        errno = length <= 0 ? EILSEQ : E2BIG;
        return (size_t)-1;
    }
    WideCharToMultiByte(CP_UTF8, 0, text, wide, *out, length, NULL, NULL);
    free(text);
    *in += *inLeft;
    *inLeft = 0;
    *out += length;
    *outLeft -= (size_t)length;
    return 0;
}

int iconv_close(iconv_t cd)
{
    (void)cd;
    return 0;
}
