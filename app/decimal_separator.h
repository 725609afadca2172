// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <string>

/// The decimal separator of `locale` as UTF-8, the full stop where the locale gives none.
std::string DecimalSeparator(const QLocale& locale = QLocale::system());
