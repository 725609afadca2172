// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/decimal_separator.h"

// The result may be several bytes long: U+066B, for example, takes two.
std::string DecimalSeparator(const QLocale& locale)
{
    const QString separator = locale.decimalPoint();
    return separator.isEmpty() ? std::string(".") : separator.toStdString();
}
