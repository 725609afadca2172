// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Whether the program was started with arguments of its own rather than to open its window:
/// Qt's own options alone open the window. Without arguments it looks at nothing.
bool IsWorksheetCommandLine(int argc, char* argv[]);

/// Runs the command line: writes a worksheet, or prints the help or the version, without opening
/// a window and without a display. Returns the exit code: 0 on success, 1 when the sheets cannot
/// be composed or the file cannot be written, 2 for a command-line error.
int RunWorksheetCommand(int argc, char* argv[]);
