#include "game/gif_frames.h"

#include <QByteArrayView>

namespace {

constexpr char ExtensionIntroducer = 0x21;
constexpr char ImageSeparator = 0x2c;
constexpr char Trailer = 0x3b;
constexpr char GraphicControlLabel = static_cast<char>(0xf9);

} // namespace

GifFrames::GifFrames(QByteArray data)
    : m_data(std::move(data))
{
    m_separable = parse();
    if (!m_separable)
        m_frames.clear();
}

bool GifFrames::repeatsPrevious(int index) const
{
    if (index <= 0 || index >= count())
        return false;
    const Frame& frame = m_frames.at(index);
    const Frame& previous = m_frames.at(index - 1);
    return QByteArrayView(m_data).sliced(frame.imageStart, frame.imageLength)
        == QByteArrayView(m_data).sliced(previous.imageStart, previous.imageLength);
}

QByteArray GifFrames::single(int index) const
{
    const Frame& frame = m_frames.at(index);
    QByteArray result = m_data.first(m_screenLength);
    if (frame.controlStart >= 0)
        result += QByteArrayView(m_data).sliced(frame.controlStart, frame.controlLength);
    result += QByteArrayView(m_data).sliced(frame.imageStart, frame.imageLength);
    result += Trailer;
    return result;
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
                if (at - start < 8)
                    return false;
                next.controlStart = start;
                next.controlLength = at - start;
                transparent = byte(start + 3) & 0x01;
            }
        } else if (introducer == ImageSeparator) {
            if (at + 11 > size)
                return false;
            const bool wholePicture = word(at + 1) == 0 && word(at + 3) == 0
                && word(at + 5) == width && word(at + 7) == height;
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
            next = Frame();
            transparent = false;
        } else {
            return false;
        }
    }
    return false;
}
