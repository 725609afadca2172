#include "app/timer.h"

#include <QTimer>

Timer::Timer(QObject* parent, int interval, bool enabled)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_interval(interval)
    , m_enabled(enabled)
{
    // A precise timer schedules each tick from the previous deadline, not from the moment the
    // previous tick was handled, so the countdown does not drift.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Timer::tick);
    if (m_enabled && m_interval > 0)
        m_timer->start(m_interval);
}

bool Timer::isScheduled() const
{
    return m_timer->isActive();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void Timer::setInterval(int interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    restart();
}

void Timer::restart()
{
    m_timer->stop();
    if (m_enabled && m_interval > 0) {
        m_timer->start(m_interval);
        emit scheduleStarted();
    }
}
