// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/windows/console/utf8_stream_decoder.h"

#include <windows.h>

#include <utility>

namespace {

// The number of bytes at the end of `text` that start a character without finishing it.
std::size_t UnfinishedTail(const std::string& text)
{
    // A UTF-8 character has at most four bytes, so an unfinished one has at most three.
    const std::size_t lookBack = text.size() < 3 ? text.size() : 3;
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the character starts further back
        // The lead byte tells the full length. For a text ending in E6 89, `back` is 2 at E6,
        // whose length is 3, so two bytes are held back.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

Utf8StreamDecoder::Utf8StreamDecoder(Sink sink)
    : m_sink(std::move(sink))
{ }

void Utf8StreamDecoder::write(const char* bytes, std::size_t size)
{
    m_pending.append(bytes, size);
    // At most three bytes stay pending, whatever the size of the piece.
    const std::size_t complete = m_pending.size() - UnfinishedTail(m_pending);
    decode(m_pending.data(), complete);
    m_pending.erase(0, complete);
}

void Utf8StreamDecoder::flush()
{
    decode(m_pending.data(), m_pending.size());
    m_pending.clear();
}

void Utf8StreamDecoder::decode(const char* bytes, std::size_t size)
{
    // MultiByteToWideChar fails on a zero size, and a piece may hold only part of a character.
    if (size == 0)
        return;
    // With no flags set, malformed bytes become replacement characters instead of failing the
    // call.
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
    if (length <= 0)
        return;
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), text.data(), length);
    m_sink(text);
}
