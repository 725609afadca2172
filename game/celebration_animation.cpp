#include "game/celebration_animation.h"

#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

#include <algorithm>

CelebrationAnimation::CelebrationAnimation(QLabel* view, QString fileName, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_fileName(std::move(fileName))
{
    // Every frame covers the whole picture, and the picture fills the view: nothing beneath it
    // needs painting while it is shown.
    m_view->setAttribute(Qt::WA_OpaquePaintEvent);
}

QMovie& CelebrationAnimation::movie()
{
    if (m_movie)
        return *m_movie;
    const QByteArray format("gif");
    // QMovie reports delays already scaled by its speed; read the stored one from the file.
    QImageReader reader(m_fileName, format);
    if (!reader.read().isNull())
        m_frameDelayMs = reader.nextImageDelay();
    m_movie = new QMovie(m_fileName, format, this);
    // Decoding each frame once keeps the repeated showings cheap.
    m_movie->setCacheMode(QMovie::CacheAll);
    connect(m_movie, &QMovie::frameChanged, this, &CelebrationAnimation::showFrame);
    applySpeed();
    return *m_movie;
}

void CelebrationAnimation::showFrame()
{
    // Each frame is scaled smoothly to the view's size in device pixels, so that the picture
    // stays sharp on dense screens, and fills the view without keeping its proportions. Smooth
    // scaling is the dearest part of a frame, so each frame is scaled once for a given size.
    const qreal ratio = m_view->devicePixelRatioF();
    const QSize size = m_view->size() * ratio;
    if (size != m_scaledSize || ratio != m_scaledRatio) {
        m_scaledFrames.clear();
        m_scaledSize = size;
        m_scaledRatio = ratio;
    }
    const int number = m_movie->currentFrameNumber();
    QPixmap& frame = m_scaledFrames[number];
    if (frame.isNull()) {
        frame = m_movie->currentPixmap().scaled(
            size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        frame.setDevicePixelRatio(ratio);
        // The picture repeats each of its pictures over several frames: a frame like the one
        // before it shares that frame's pixmap, and so repaints nothing.
        const auto previous = m_scaledFrames.constFind(number - 1);
        if (previous != m_scaledFrames.constEnd() && previous->toImage() == frame.toImage())
            frame = *previous;
    }
    if (frame.cacheKey() == m_shownKey)
        return;
    m_shownKey = frame.cacheKey();
    m_view->setPixmap(frame);
}

void CelebrationAnimation::setSpeed(int requested)
{
    m_speed = std::clamp(requested, 0, MaximumSpeed);
    if (m_movie)
        applySpeed();
}

void CelebrationAnimation::setAnimating(bool on)
{
    if (on == m_animating)
        return;
    m_animating = on;
    if (on) {
        movie().start();
    } else {
        // A stopped QMovie starts again from its first frame.
        movie().stop();
    }
}

int CelebrationAnimation::currentFrame()
{
    return movie().currentFrameNumber();
}

int CelebrationAnimation::frameCount()
{
    return movie().frameCount();
}

int CelebrationAnimation::frameDuration()
{
    movie();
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

int CelebrationAnimation::movieSpeed()
{
    return movie().speed();
}
