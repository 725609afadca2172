#include "celebration_animation.h"

#include <QImageReader>
#include <QLabel>
#include <QMovie>

#include <algorithm>

CelebrationAnimation::CelebrationAnimation(QLabel* view, const QString& fileName, QObject* parent)
    : QObject(parent)
    , m_movie(new QMovie(fileName, QByteArray(), this))
{
    // Decoding each frame once keeps the repeated showings cheap.
    m_movie->setCacheMode(QMovie::CacheAll);
    view->setScaledContents(true);
    view->setMovie(m_movie);
    // QMovie reports delays already scaled by its speed; read the stored one from the file.
    QImageReader reader(fileName);
    if (!reader.read().isNull())
        m_frameDelayMs = reader.nextImageDelay();
    applySpeed();
}

void CelebrationAnimation::setSpeed(int requested)
{
    m_speed = std::clamp(requested, 0, MaximumSpeed);
    applySpeed();
}

void CelebrationAnimation::setAnimating(bool on)
{
    if (on == m_animating)
        return;
    m_animating = on;
    if (on) {
        m_movie->start();
    } else {
        // A stopped QMovie starts again from its first frame.
        m_movie->stop();
    }
}

int CelebrationAnimation::currentFrame() const
{
    return m_movie->currentFrameNumber();
}

int CelebrationAnimation::frameCount() const
{
    return m_movie->frameCount();
}

int CelebrationAnimation::frameDuration() const
{
    if (m_speed == 0)
        return 0;
    return FrameDuration(m_frameDelayMs / 10, m_speed);
}

int CelebrationAnimation::FrameDuration(int delayCentiseconds, int speed)
{
    return (delayCentiseconds * 12 * 100 + speed / 2) / speed;
}

int CelebrationAnimation::MovieSpeedFor(int delayMs, int durationMs)
{
    return durationMs > 0 ? delayMs * 100 / durationMs : 0;
}

void CelebrationAnimation::applySpeed()
{
    // All frames of the picture share one delay, so one QMovie speed serves them all.
    // A speed of 0 would hold the picture still; QMovie cannot take it, so it gets its slowest.
    const int movieSpeed = m_speed == 0
        ? 1
        : MovieSpeedFor(m_frameDelayMs, FrameDuration(m_frameDelayMs / 10, m_speed));
    m_movie->setSpeed(std::max(movieSpeed, 1));
}

int CelebrationAnimation::movieSpeed() const
{
    return m_movie->speed();
}
