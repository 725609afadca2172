// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

// Writes UTF-8 text to a console through its wide-character output, so that Chinese reads right
// whatever the console's code page. Text may arrive in pieces that split a character: the
// unfinished end of one piece waits for the next.
class Utf8ConsoleWriter
{
public:
    explicit Utf8ConsoleWriter(HANDLE console);

    void write(const char* bytes, DWORD size);
    // Writes what is still held back (an unfinished character, shown as a replacement mark).
    void flush();

private:
    void writeComplete(const char* bytes, DWORD size);

    HANDLE m_console;
    std::string m_pending;
};
