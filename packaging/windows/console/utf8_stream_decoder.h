// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Turns UTF-8 that arrives in pieces into wide-character text for the console's wide output. A
// piece may end inside a character: its unfinished end waits for the next piece.
class Utf8StreamDecoder
{
public:
    using Sink = std::function<void(const std::wstring&)>;

    explicit Utf8StreamDecoder(Sink sink);

    void write(const char* bytes, std::size_t size);
    // Passes on what is still held back (an unfinished character becomes a replacement mark).
    void flush();

private:
    void decode(const char* bytes, std::size_t size);

    Sink m_sink;
    std::string m_pending;
};
