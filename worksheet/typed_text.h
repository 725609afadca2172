// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The text with the full-width forms that a Chinese input method types (１－９, ＋, （　）, the
/// full-width space and comma) and the minus sign − turned into their ASCII forms, so that every
/// box and design file reads them as the keyboard's own. × and ÷ stay as they are.
QString HalfWidth(QString text);
