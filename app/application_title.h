// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The title of the program's boxes: the program file's name without its folder and without
/// everything from the first full stop on, every letter after the first in lower case
/// ("/usr/bin/numora" gives "Numora", "C:\\ABC.EXE" gives "Abc").
QString ApplicationTitle(const QString& programPath);
