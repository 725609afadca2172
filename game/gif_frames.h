// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The frames of a GIF picture as stored, found by walking its blocks without decoding them.
//
// A picture whose every frame covers the whole picture and has no transparent colour can be
// decoded frame by frame, each frame alone: nothing of the frames before it shows through. Such
// a picture is "separable"; a frame stored byte for byte like the one before it is then the same
// picture, and need not be decoded again.
class GifFrames
{
public:
    explicit GifFrames(QByteArray data);

    // Whether the data is a well-formed GIF whose frames can be decoded each alone.
    bool isSeparable() const { return m_separable; }
    int count() const { return static_cast<int>(m_frames.size()); }
    // Whether frame `index` (from 0) is stored exactly as the frame before it.
    bool repeatsPrevious(int index) const;
    // Frame `index` (from 0) alone, as a GIF picture of one frame; only for a separable picture.
    QByteArray single(int index) const;
    // Frame `index` of a separable picture decoded here: the image QImageReader gives for
    // single(index), pixel for pixel and in the same format, for about 2.3 M instructions a frame
    // of the celebration where Qt's reader takes 6.5 M (callgrind, bench/game/profile.sh). A null
    // image where the frame holds what only QImageReader reads as it must: interlaced rows, a
    // colour past its colour table, or codes that break or end before the last pixel. A Qt
    // whose reader gave other pixels would break the likeness, which tests/game checks frame by
    // frame.
    QImage decode(int index) const;
    // How long frame `index` shows, in milliseconds, as QImageReader gives it after reading the
    // frame: its stored delay, with delays under 2 hundredths read as 10; -1 when the frame has
    // no graphic control extension, whose delay QImageReader alone knows.
    int delay(int index) const;

private:
    // Where a frame's blocks lie in the data: its graphic control extension, if any, and its
    // image block, from the image separator to the end of its data.
    struct Frame
    {
        qsizetype controlStart = -1;
        qsizetype controlLength = 0;
        qsizetype imageStart = 0;
        qsizetype imageLength = 0;
    };

    bool parse();

    QByteArray m_data;
    qsizetype m_screenLength = 0; // the header, the screen descriptor and any global colour table
    QList<Frame> m_frames;
    bool m_separable = false;
};
