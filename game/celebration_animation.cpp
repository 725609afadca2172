// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/celebration_animation.h"

#include "game/gif_frames.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTimer>

#include <algorithm>

CelebrationAnimation::~CelebrationAnimation() = default;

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
    m_previous = QImage();
    if (!m_gif) {
        QFile file(m_fileName);
        m_gif = std::make_unique<GifFrames>(
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    if (m_gif->isSeparable()) {
        m_frameCount = m_gif->count();
    } else {
        m_reader = std::make_unique<QImageReader>(m_fileName, QByteArrayLiteral("gif"));
        m_frameCount = std::max(m_reader->imageCount(), 1);
    }
    frame(0);
}

QImage CelebrationAnimation::readFrame(int index)
{
    if (m_gif->isSeparable()) {
        // The first frame also gives the delay.
        const int delay = index == 0 ? m_gif->delay(0) : 0;
        if (delay >= 0) {
            QImage image = m_gif->decode(index);
            if (!image.isNull()) {
                if (index == 0)
                    m_frameDelayMs = delay;
                return image;
            }
        }
        QByteArray data = m_gif->single(index);
        QBuffer buffer(&data);
        QImageReader reader(&buffer, QByteArrayLiteral("gif"));
        const QImage image = reader.read();
        if (index == 0)
            m_frameDelayMs = reader.nextImageDelay();
        return image;
    }
    const QImage image = m_reader->read();
    if (index == 0)
        m_frameDelayMs = m_reader->nextImageDelay();
    return image;
}

const QPixmap& CelebrationAnimation::frame(int index)
{
    // Frames are decoded in order, the first time the playback reaches them: decoding is the
    // costly part of reading the picture, and a short celebration never reaches its last frames.
    // The picture holds each of its pictures over several frames stored alike, and such a frame
    // is not decoded again.
    while (m_frames.size() <= index) {
        const int next = static_cast<int>(m_frames.size());
        if (m_gif->repeatsPrevious(next)) {
            m_frames.append(m_frames.back());
            continue;
        }
        // Every frame of the picture has the same delay, known once the first frame is read.
        const QImage image = readFrame(next);
        if (!m_frames.isEmpty() && (image.isNull() || image == m_previous)) {
            m_frames.append(m_frames.back());
        } else {
            QPixmap scaled = QPixmap::fromImage(
                image.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            scaled.setDevicePixelRatio(m_scaledRatio);
            m_frames.append(scaled);
            m_previous = image;
        }
        if (m_frames.size() == m_frameCount) {
            m_reader.reset();
            m_previous = QImage();
        }
    }
    return m_frames.at(index);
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
    const QPixmap& pixmap = this->frame(frame);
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
    const qint64 key = this->frame(frame).cacheKey();
    int next = frame + 1;
    while (next < m_frameCount && this->frame(next).cacheKey() == key)
        ++next;
    // In frames counted since the clock started; past the last frame the pass starts again.
    const qint64 target = m_clock.elapsed() / duration + (next - frame);
    const qint64 wait = target * duration - m_clock.elapsed();
    m_timer->start(static_cast<int>(std::max<qint64>(wait, 0)));
}
