// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/typed_text.h"

namespace {

constexpr char16_t FullWidthFirst = u'！'; // U+FF01, the full-width form of '!'
constexpr char16_t FullWidthLast = u'～'; // U+FF5E, of '~'
// The space and the minus sign lie outside the full-width run, so each needs its own case.
constexpr char16_t IdeographicSpace = u'\u3000';
constexpr char16_t MinusSign = u'\u2212';

} // namespace

QString HalfWidth(QString text)
{
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        // The run keeps ASCII's order, so one offset serves: '９' (U+FF19) is 0x18 past '！', and
        // 0x21 + 0x18 is 0x39, '9'.
        if (code >= FullWidthFirst && code <= FullWidthLast)
            c = QChar(code - FullWidthFirst + u'!');
        else if (code == IdeographicSpace)
            c = QChar(u' ');
        else if (code == MinusSign)
            c = QChar(u'-');
    }
    return text;
}
