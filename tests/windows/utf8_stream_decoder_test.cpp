// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/windows/console/utf8_stream_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Characters of one to four bytes, as the program's output carries them.
const std::string Utf8Text = "a=1 é 出题 😀 end";
const std::wstring WideText = L"a=1 é 出题 😀 end";

std::wstring DecodeInPieces(const std::string& text, std::size_t pieceSize, std::size_t split)
{
    std::wstring decoded;
    Utf8StreamDecoder decoder([&decoded](const std::wstring& piece) { decoded += piece; });
    const auto writeRange = [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += pieceSize)
            decoder.write(text.data() + at, std::min(pieceSize, to - at));
    };
    writeRange(0, split);
    writeRange(split, text.size());
    decoder.flush();
    return decoded;
}

} // namespace

// The pipe hands over text in pieces of any size: a character split between two reads must come
// out whole, not as two replacement marks.
TEST(Utf8StreamDecoder, charactersSplitBetweenPiecesComeOutWhole)
{
    for (std::size_t split = 0; split <= Utf8Text.size(); ++split) {
        SCOPED_TRACE("split after byte " + std::to_string(split));
        EXPECT_EQ(DecodeInPieces(Utf8Text, Utf8Text.size(), split), WideText);
    }
    EXPECT_EQ(DecodeInPieces(Utf8Text, 1, 0), WideText);
}

// A program that ends inside a character loses only that character, which shows as a mark.
TEST(Utf8StreamDecoder, unfinishedCharacterAtTheEndBecomesAReplacementMark)
{
    const std::string cut = "ok " + std::string("出").substr(0, 2);
    EXPECT_EQ(DecodeInPieces(cut, cut.size(), 0), L"ok \uFFFD");
}
