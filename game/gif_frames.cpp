// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/gif_frames.h"

#include <QByteArrayView>

#include <array>
#include <vector>

namespace {

// Walks the blocks of a GIF held in memory, notes where each frame lies, and then works on those
// byte ranges on demand. The constructor runs parse() once; it fills the frame list and the length
// of the shared header, and the other methods only read them. decode() and delay() index the raw
// bytes without bounds checks of their own, relying on the ranges parse() has verified. Frames can
// be unpacked here by decode() or rewrapped by single() as a one-frame GIF.
constexpr char ExtensionIntroducer = 0x21;
constexpr char ImageSeparator = 0x2c;
constexpr char Trailer = 0x3b;
constexpr char GraphicControlLabel = static_cast<char>(0xf9);

} // namespace

GifFrames::GifFrames(QByteArray data)
    : m_data(std::move(data))
{
    m_separable = parse();
    // With the list emptied, count() is 0, so decode() gives a null image and delay() gives -1 for
    // every index.
    if (!m_separable)
        m_frames.clear();
}

bool GifFrames::repeatsPrevious(int index) const
{
    if (index <= 0 || index >= count())
        return false;
    const Frame& frame = m_frames.at(index);
    const Frame& previous = m_frames.at(index - 1);
    // Only the image blocks are compared, with their descriptor and local colour table. Two frames
    // that differ just in their delay still count as a repeat.
    return QByteArrayView(m_data).sliced(frame.imageStart, frame.imageLength)
        == QByteArrayView(m_data).sliced(previous.imageStart, previous.imageLength);
}

QByteArray GifFrames::single(int index) const
{
    // There is no range check here as in decode() and delay(): the index must lie from 0 to
    // count() - 1.
    const Frame& frame = m_frames.at(index);
    QByteArray result = m_data.first(m_screenLength);
    if (frame.controlStart >= 0)
        result += QByteArrayView(m_data).sliced(frame.controlStart, frame.controlLength);
    result += QByteArrayView(m_data).sliced(frame.imageStart, frame.imageLength);
    result += Trailer;
    return result;
}

QImage GifFrames::decode(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(m_data.constData());
    const auto word = [data](qsizetype at) { return data[at] | data[at + 1] << 8; };
    const Frame& frame = m_frames.at(index);
    const qsizetype end = frame.imageStart + frame.imageLength;
    qsizetype at = frame.imageStart;
    const int width = word(at + 5);
    const int height = word(at + 7);
    const unsigned char flags = data[at + 9];
    at += 10;
    // 0x40 marks interlaced rows, which the row-by-row copy at the end would put in the wrong
    // order.
    if (width == 0 || height == 0 || (flags & 0x40))
        return {};
    const unsigned char* table = nullptr;
    int colours = 0;
    // A local colour table takes precedence over the global one, which starts right after the 13
    // bytes of header and screen descriptor.
    if (flags & 0x80) {
        table = data + at;
        colours = 2 << (flags & 0x07);
        at += 3 * colours;
    } else if (data[10] & 0x80) {
        table = data + 13;
        colours = 2 << (data[10] & 0x07);
    } else {
        return {};
    }
    const int minimumCodeSize = data[at++];
    if (minimumCodeSize < 2 || minimumCodeSize > 8)
        return {};

    // Variable-length LZW codes, least significant bit first, in sub-blocks of up to 255 bytes.
    constexpr int TableSize = 4096;
    constexpr int LongestCode = 12;
    std::array<quint16, TableSize> prefix {};
    std::array<quint8, TableSize> suffix {};
    std::array<quint8, TableSize> firstIndex {};
    std::array<quint16, TableSize> length {};
    const int clear = 1 << minimumCodeSize;
    const int endOfData = clear + 1;
    for (int code = 0; code < clear; ++code) {
        suffix[code] = static_cast<quint8>(code);
        firstIndex[code] = static_cast<quint8>(code);
        length[code] = 1;
    }
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    quint32 bits = 0;
    int bitCount = 0;
    qsizetype blockEnd = at;

    // A string may run past the last pixel; what runs past it is dropped.
    const qsizetype pixels = qsizetype(width) * height;
    // A string starts before the last pixel and is shorter than TableSize, since each new entry is
    // one index longer than an existing one. The extra room therefore holds any overrun without a
    // check per index.
    std::vector<quint8> indices(static_cast<std::size_t>(pixels) + TableSize);
    qsizetype written = 0;
    while (written < pixels) {
        while (bitCount < codeSize) {
            if (at == blockEnd) {
                // A zero length byte ends the data, so arriving here means that pixels are still
                // missing.
                if (at >= end || data[at] == 0)
                    return {};
                blockEnd = at + 1 + data[at];
                ++at;
                if (blockEnd > end)
                    return {};
            }
            bits |= quint32(data[at++]) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;

        if (code == clear) {
            // Old entries need no wiping: a code above `next` is refused, and each slot is
            // rewritten before it can be used again.
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == endOfData || (previous < 0 && code >= clear))
            return {};
        if (previous >= 0) {
            if (code > next || (code == next && next == TableSize))
                return {};
            if (next < TableSize) {
                prefix[next] = static_cast<quint16>(previous);
                // A code equal to `next` names the entry being made now: the previous string plus
                // its own first index. With a minimum code size of 2, clear is 4 and `next` starts
                // at 6; the codes 1, 6 write 1 and then 1 1.
                suffix[next] = firstIndex[code == next ? previous : code];
                firstIndex[next] = firstIndex[previous];
                length[next] = static_cast<quint16>(length[previous] + 1);
                ++next;
                // Codes widen as soon as the next entry would not fit: with 3-bit codes, when
                // `next` reaches 8. At 12 bits the width stays, and once 4096 entries exist no
                // more are added until a clear code.
                if (next == (1 << codeSize) && codeSize < LongestCode)
                    ++codeSize;
            }
        }
        // The string of a code, written from its last index back to its first.
        int link = code;
        for (int i = length[code] - 1; i >= 0; --i) {
            indices[static_cast<std::size_t>(written + i)] = suffix[link];
            link = prefix[link];
        }
        written += length[code];
        previous = code;
    }

    std::array<QRgb, 256> palette {};
    for (int i = 0; i < colours; ++i)
        palette[i] = qRgb(table[3 * i], table[3 * i + 1], table[3 * i + 2]);
    QImage image(width, height, QImage::Format_RGB32);
    const quint8* colour = indices.data();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, ++colour) {
            // The code size may allow more indices than the table has colours, so each index is
            // checked before it is used.
            if (*colour >= colours)
                return {};
            line[x] = palette[*colour];
        }
    }
    return image;
}

int GifFrames::delay(int index) const
{
    if (index < 0 || index >= count() || m_frames.at(index).controlStart < 0)
        return -1;
    const auto* data = reinterpret_cast<const unsigned char*>(m_data.constData());
    const qsizetype start = m_frames.at(index).controlStart;
    // After the introducer, the label, the block size and the packed fields.
    const int hundredths = data[start + 4] | data[start + 5] << 8;
    // A stored 5 gives 50 ms, while 0 and 1 both give 100 ms.
    return (hundredths < 2 ? 10 : hundredths) * 10;
}

bool GifFrames::parse()
{
    const auto byte = [this](qsizetype at) { return static_cast<unsigned char>(m_data.at(at)); };
    const auto word = [&byte](qsizetype at) { return byte(at) | byte(at + 1) << 8; };
    const qsizetype size = m_data.size();
    // Skips a run of data sub-blocks starting at `at`; -1 when the data ends first.
    const auto skipSubBlocks = [&](qsizetype at) -> qsizetype {
        while (at < size && byte(at) != 0)
            at += byte(at) + 1;
        return at < size ? at + 1 : -1;
    };

    if (size < 13 || !(m_data.startsWith("GIF87a") || m_data.startsWith("GIF89a")))
        return false;
    const int width = word(6);
    const int height = word(8);
    qsizetype at = 13;
    // The low three bits n stand for 2 << n colours of three bytes each: n = 7 gives 256 colours,
    // so the blocks start at 13 + 768 = 781.
    if (byte(10) & 0x80)
        at += 3 * (2 << (byte(10) & 0x07));
    m_screenLength = at;

    Frame next;
    bool transparent = false;
    while (at < size) {
        const char introducer = m_data.at(at);
        if (introducer == Trailer)
            return !m_frames.isEmpty();
        if (introducer == ExtensionIntroducer) {
            if (at + 2 > size)
                return false;
            const qsizetype start = at;
            const bool control = m_data.at(at + 1) == GraphicControlLabel;
            at = skipSubBlocks(at + 2);
            if (at < 0)
                return false;
            if (control) {
                // Eight bytes are the introducer, label, block size, four bytes of fields and the
                // terminator; delay() reads within them.
                if (at - start < 8)
                    return false;
                next.controlStart = start;
                next.controlLength = at - start;
                transparent = byte(start + 3) & 0x01;
            }
        } else if (introducer == ImageSeparator) {
            // Ten bytes of descriptor and the code size byte must be present before any of them is
            // read.
            if (at + 11 > size)
                return false;
            const bool wholePicture = word(at + 1) == 0 && word(at + 3) == 0
                && word(at + 5) == width && word(at + 7) == height;
            // One frame that is offset, smaller than the screen or transparent makes the whole
            // picture inseparable.
            if (!wholePicture || transparent)
                return false;
            const qsizetype start = at;
            const unsigned char flags = byte(at + 9);
            at += 10;
            if (flags & 0x80)
                at += 3 * (2 << (flags & 0x07));
            at = skipSubBlocks(at + 1); // after the code size
            if (at < 0)
                return false;
            next.imageStart = start;
            next.imageLength = at - start;
            m_frames.append(next);
            // A graphic control extension applies to the next image only, so its range and
            // transparency must not carry over to the frame after.
            next = Frame();
            transparent = false;
        } else {
            return false;
        }
    }
    // Data that ends without a trailer is refused, even when whole frames were found.
    return false;
}
