// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/gif_frames.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

class GifFramesTest : public QObject
{
    Q_OBJECT

private:
    static QByteArray celebration()
    {
        QFile file(QStringLiteral(":/celebration.gif"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QImage decode(QByteArray data)
    {
        QBuffer buffer(&data);
        QImageReader reader(&buffer, QByteArrayLiteral("gif"));
        return reader.read();
    }

private slots:
    // Every frame of the celebration decoded alone is the frame that decoding the whole picture
    // in order gives, and a frame said to repeat the one before shows the same picture.
    void framesAloneAreTheFramesInOrder()
    {
        const QByteArray data = celebration();
        const GifFrames frames(data);
        QVERIFY(frames.isSeparable());
        QImageReader reader(QStringLiteral(":/celebration.gif"));
        QCOMPARE(frames.count(), reader.imageCount());
        QImage previous;
        int repeats = 0;
        for (int i = 0; i < frames.count(); ++i) {
            const QImage inOrder = reader.read();
            QVERIFY(!inOrder.isNull());
            QCOMPARE(decode(frames.single(i)), inOrder);
            const QImage decodedHere = frames.decode(i);
            QCOMPARE(decodedHere.format(), inOrder.format());
            QCOMPARE(decodedHere, inOrder);
            if (frames.repeatsPrevious(i)) {
                QCOMPARE(inOrder, previous);
                ++repeats;
            }
            previous = inOrder;
        }
        // Seven pictures over 32 frames.
        QCOMPARE(repeats, 25);
    }

    // The delay of the first frame is the one QImageReader gives, a stored delay under 2
    // hundredths included.
    void delayAsQtReadsIt_data()
    {
        QTest::addColumn<int>("hundredths");
        QTest::newRow("as stored") << -1;
        QTest::newRow("none") << 0;
        QTest::newRow("one hundredth") << 1;
        QTest::newRow("two hundredths") << 2;
        QTest::newRow("over 2.5 seconds") << 300;
    }
    void delayAsQtReadsIt()
    {
        QFETCH(int, hundredths);
        QByteArray data = celebration();
        const qsizetype control = data.indexOf(QByteArray("\x21\xf9\x04", 3));
        QVERIFY(control > 0);
        if (hundredths >= 0) {
            data[control + 4] = static_cast<char>(hundredths & 0xff);
            data[control + 5] = static_cast<char>(hundredths >> 8);
        }
        const GifFrames frames(data);
        QByteArray first = frames.single(0);
        QBuffer buffer(&first);
        QImageReader reader(&buffer, QByteArrayLiteral("gif"));
        QVERIFY(!reader.read().isNull());
        QCOMPARE(frames.delay(0), reader.nextImageDelay());
    }

    // Where the frame decoder meets what it leaves to QImageReader, it gives no image rather than
    // a wrong one.
    void decodeLeavesTheRestToQt_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray whole = celebration();
        const QByteArray separator("\x2c\x00\x00\x00\x00", 5);
        const qsizetype second = whole.indexOf(separator, whole.indexOf(separator) + 1);
        QVERIFY(second > 0);
        QByteArray interlaced = whole;
        interlaced[second + 9] = static_cast<char>(interlaced.at(second + 9) | 0x40);
        // The first 9-bit code of the second frame is the end of its data (257 with 8-bit
        // colours), long before its last pixel.
        QCOMPARE(whole.at(second + 10), '\x08');
        QByteArray endsEarly = whole;
        endsEarly[second + 12] = '\x01';
        endsEarly[second + 13] = static_cast<char>(endsEarly.at(second + 13) | 0x01);

        QTest::newRow("interlaced rows") << interlaced;
        QTest::newRow("data that ends before the last pixel") << endsEarly;
    }
    void decodeLeavesTheRestToQt()
    {
        QFETCH(QByteArray, data);
        const GifFrames frames(data);
        QVERIFY(frames.isSeparable());
        QVERIFY(!frames.decode(0).isNull());
        QVERIFY(frames.decode(1).isNull());
    }

    // A picture whose frames lean on the ones before them, or that is not a whole GIF, is not
    // split: its frames are decoded in order.
    void refusesWhatItCannotSplit_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray whole = celebration();
        QByteArray transparent = whole;
        const qsizetype control = transparent.indexOf(QByteArray("\x21\xf9\x04", 3));
        QVERIFY(control > 0);
        transparent[control + 3] = static_cast<char>(transparent.at(control + 3) | 0x01);
        QByteArray partial = whole;
        const qsizetype image = partial.indexOf(QByteArray("\x2c\x00\x00\x00\x00", 5));
        QVERIFY(image > 0);
        partial[image + 1] = 1; // the frame starts one pixel in

        QTest::newRow("a transparent colour") << transparent;
        QTest::newRow("a frame smaller than the picture") << partial;
        QTest::newRow("cut short") << whole.first(whole.size() / 2);
        QTest::newRow("no trailer") << whole.chopped(1);
        QTest::newRow("not a GIF") << QByteArray("\x89PNG\r\n\x1a\n0000000000000000");
        QTest::newRow("empty") << QByteArray();
    }
    void refusesWhatItCannotSplit()
    {
        QFETCH(QByteArray, data);
        const GifFrames frames(data);
        QVERIFY(!frames.isSeparable());
        QCOMPARE(frames.count(), 0);
        QVERIFY(!frames.repeatsPrevious(1));
    }
};

QTEST_MAIN(GifFramesTest)
#include "tst_gif_frames.moc"
