#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>

class QLabel;
class QMovie;

// The celebration picture's playback. Speeds are percentages of the stored frame delays, held
// within 0 to 1000; a frame stored with d hundredths of a second lasts d * 12 * 100 / speed
// milliseconds, to the nearest millisecond (32 ms for this picture at 1000).
class CelebrationAnimation : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaximumSpeed = 1000;

    // Plays the GIF `fileName` on `view`, stretched to the view's rectangle. The picture is read
    // at its first use, which keeps it out of the program's start-up.
    CelebrationAnimation(QLabel* view, QString fileName, QObject* parent = nullptr);

    int speed() const { return m_speed; }
    void setSpeed(int requested);

    bool isAnimating() const { return m_animating; }
    // Switching on an animation that is already on changes nothing: its playback goes on.
    // Switched on after being off, it starts again at the first frame.
    void setAnimating(bool on);

    int currentFrame();
    int frameCount();
    // The movie's own speed, set so that its frames last frameDuration().
    int movieSpeed();
    // How long the current frame stays, in milliseconds, at the current speed.
    int frameDuration();

    // Duration of a frame stored with `delayCentiseconds` at `speed` percent, in milliseconds.
    static int FrameDuration(int delayCentiseconds, int speed);
    // The speed to give a QMovie, which shows a frame for delayMs * 100 / speed milliseconds
    // truncated, so that the frame lasts exactly `durationMs`.
    static int MovieSpeedFor(int delayMs, int durationMs);

private:
    QMovie& movie();
    void showFrame();
    void applySpeed();

    QLabel* m_view = nullptr;
    QString m_fileName;
    QMovie* m_movie = nullptr;
    // The frames already shown, by number, scaled to m_scaledSize device pixels.
    QHash<int, QPixmap> m_scaledFrames;
    QSize m_scaledSize;
    qreal m_scaledRatio = 0;
    qint64 m_shownKey = 0; // the cache key of the pixmap the view shows
    int m_frameDelayMs = 0;
    int m_speed = 100;
    bool m_animating = false;
};
