// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

/// The program's icon at the sizes title bars and task bars show (16 to 48 pixels), made from raw
/// pixels compiled into the program: no image decoder is loaded for it, which keeps it off the
/// start-up's time and memory. The installed icon theme has the larger sizes.
QIcon ProgramIcon();
