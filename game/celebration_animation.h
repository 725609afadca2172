// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

#include <memory>

class GifFrames;
class QImageReader;
class QLabel;
class QTimer;

// The celebration picture's playback. Speeds are percentages of the stored frame delays, held
// within 0 to 1000; a frame stored with d hundredths of a second lasts d * 12 * 100 / speed
// milliseconds, to the nearest millisecond (32 ms for this picture at 1000).
//
// Each frame is read and scaled to the view once, when the playback first reaches it. The picture
// repeats each of its pictures over several frames, and the view is repainted only when the picture
// changes.
class CelebrationAnimation : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaximumSpeed = 1000;

    // Plays the GIF `fileName` on `view`, stretched to the view's rectangle. The picture is read
    // at its first use, which keeps it out of the program's start-up.
    CelebrationAnimation(QLabel* view, QString fileName, QObject* parent = nullptr);
    ~CelebrationAnimation() override;

    int speed() const { return m_speed; }
    void setSpeed(int requested);

    bool isAnimating() const { return m_animating; }
    // Switching on an animation that is already on changes nothing: its playback goes on.
    // Switched on after being off, it starts again at the first frame.
    void setAnimating(bool on);

    // Duration of a frame stored with `delayCentiseconds` at `speed` percent, in milliseconds.
    static int frameDurationFor(int delayCentiseconds, int speed);

private:
    friend class GameWindowTesting;

    // The frame shown, counted from 0; 0 while the animation is off.
    int currentFrame();
    int frameCount();
    // How long the current frame stays, in milliseconds, at the current speed; 0 holds it.
    int frameDuration();

    void load();
    // Decodes frame `index`: alone when the picture's frames allow it, else the next frame in
    // order. Reading the first frame sets the frame delay.
    QImage readFrame(int index);
    // Starts reading the frames again, scaled to the view's current size.
    void scaleFrames();
    // Frame `index` (below m_frameCount), decoding the frames up to it that are not read yet.
    const QPixmap& frame(int index);
    void showCurrentFrame();
    void scheduleNextPicture(int frame);

    QLabel* m_view = nullptr;
    QString m_fileName;
    bool m_loaded = false;
    int m_frameDelayMs = 0;
    int m_frameCount = 0;
    // The frames scaled to m_scaledSize device pixels; frames that repeat the one before share
    // its pixmap.
    QList<QPixmap> m_frames;
    std::unique_ptr<GifFrames> m_gif; // where the frames lie in the file
    // Reads the frames not decoded yet, in order, when they cannot be decoded each alone; gone
    // once every frame is.
    std::unique_ptr<QImageReader> m_reader;
    QImage m_previous; // the last frame decoded that differs from the one before it
    QSize m_scaledSize;
    qreal m_scaledRatio = 0;
    qint64 m_shownKey = 0; // the cache key of the pixmap the view shows
    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock; // since m_firstFrame was shown
    int m_firstFrame = 0;
    int m_speed = 100;
    bool m_animating = false;
};
