#pragma once

/// Whether the program was started with options (they all begin with "--") rather than to open
/// its window. Cheap: it looks at the first argument only.
bool IsWorksheetCommandLine(int argc, char* argv[]);

/// Runs the command line: writes a worksheet, or prints the help or the version, without opening
/// a window and without a display. Returns the exit code: 0 on success, 1 when the sheets cannot
/// be composed or the file cannot be written, 2 for a command-line error.
int RunWorksheetCommand(int argc, char* argv[]);
