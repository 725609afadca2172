#include "game/celebration_animation.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTimer>

#include <algorithm>

CelebrationAnimation::CelebrationAnimation(QLabel* view, QString fileName, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_fileName(std::move(fileName))
    , m_timer(new QTimer(this))
{
    // Every frame covers the whole picture, and the picture fills the view: nothing beneath it
    // needs painting while it is shown.
    m_view->setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &CelebrationAnimation::showCurrentFrame);
}

void CelebrationAnimation::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    scaleFrames();
}

void CelebrationAnimation::scaleFrames()
{
    // Each frame is scaled smoothly to the view's size in device pixels, so that the picture
    // stays sharp on dense screens, and fills the view without keeping its proportions.
    m_scaledRatio = m_view->devicePixelRatioF();
    m_scaledSize = m_view->size() * m_scaledRatio;
    m_frames.clear();
    // One pass over the file: decoding a frame is the costly part of reading the picture.
    QImageReader reader(m_fileName, QByteArrayLiteral("gif"));
    m_frameCount = std::max(reader.imageCount(), 1);
    QImage previous;
    for (int i = 0; i < m_frameCount; ++i) {
        const QImage image = reader.read();
        // Every frame of the picture has the same delay, known once the first frame is read.
        if (i == 0 && !image.isNull())
            m_frameDelayMs = reader.nextImageDelay();
        if (!m_frames.isEmpty() && (image.isNull() || image == previous)) {
            m_frames.append(m_frames.back());
            continue;
        }
        QPixmap frame = QPixmap::fromImage(
            image.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        frame.setDevicePixelRatio(m_scaledRatio);
        m_frames.append(frame);
        previous = image;
    }
}

void CelebrationAnimation::setSpeed(int requested)
{
    const int speed = std::clamp(requested, 0, MaximumSpeed);
    if (speed == m_speed)
        return;
    // A playing picture goes on from the frame it shows, at the new pace.
    const int frame = currentFrame();
    m_speed = speed;
    if (m_animating) {
        m_firstFrame = frame;
        m_clock.start();
        scheduleNextPicture(frame);
    }
}

void CelebrationAnimation::setAnimating(bool on)
{
    if (on == m_animating)
        return;
    m_animating = on;
    m_timer->stop();
    if (on) {
        load();
        m_firstFrame = 0;
        m_clock.start();
        showCurrentFrame();
    }
}

int CelebrationAnimation::currentFrame()
{
    if (!m_animating)
        return 0;
    const int duration = frameDuration();
    if (duration == 0)
        return m_firstFrame;
    return static_cast<int>((m_firstFrame + m_clock.elapsed() / duration) % frameCount());
}

int CelebrationAnimation::frameCount()
{
    load();
    return m_frameCount;
}

int CelebrationAnimation::frameDuration()
{
    load();
    if (m_speed == 0)
        return 0;
    return frameDurationFor(m_frameDelayMs / 10, m_speed);
}

int CelebrationAnimation::frameDurationFor(int delayCentiseconds, int speed)
{
    return (delayCentiseconds * 12 * 100 + speed / 2) / speed;
}

void CelebrationAnimation::showCurrentFrame()
{
    if (!m_animating)
        return;
    const qreal ratio = m_view->devicePixelRatioF();
    if (m_view->size() * ratio != m_scaledSize || ratio != m_scaledRatio)
        scaleFrames();
    const int frame = currentFrame();
    const QPixmap& pixmap = m_frames.at(frame);
    if (pixmap.cacheKey() != m_shownKey) {
        m_shownKey = pixmap.cacheKey();
        m_view->setPixmap(pixmap);
    }
    scheduleNextPicture(frame);
}

void CelebrationAnimation::scheduleNextPicture(int frame)
{
    // Wakes only when the picture changes: at the next frame with another pixmap, or at the
    // first frame again after a pass.
    m_timer->stop();
    const int duration = frameDuration();
    if (duration == 0)
        return;
    const qint64 key = m_frames.at(frame).cacheKey();
    int next = frame + 1;
    while (next < m_frameCount && m_frames.at(next).cacheKey() == key)
        ++next;
    // In frames counted since the clock started; past the last frame the pass starts again.
    const qint64 target = m_clock.elapsed() / duration + (next - frame);
    const qint64 wait = target * duration - m_clock.elapsed();
    m_timer->start(static_cast<int>(std::max<qint64>(wait, 0)));
}
