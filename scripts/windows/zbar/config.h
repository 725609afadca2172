/* SPDX-License-Identifier: GPL-3.0-or-later */
/* ZBar's build settings for its library alone, reading QR codes only, for 64-bit Windows
   (mingw-w64): what its configure script would find there, without video, windows or threads. */
#define HAVE_ERRNO_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_UNISTD_H 1
#define ENABLE_QRCODE 1
#define NO_STATS 1
#define ZBAR_VERSION_MAJOR 0
#define ZBAR_VERSION_MINOR 23
#define ZBAR_VERSION_PATCH 92
#define PACKAGE_VERSION "0.23.92"
#define VERSION "0.23.92"
