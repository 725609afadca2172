// SPDX-License-Identifier: GPL-3.0-or-later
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
    connect(m_timer, &QTimer::timeout, this, &Timer::onTimeout);
    if (isScheduled()) {
        m_schedule.start();
        m_timer->start(m_interval);
    }
}

bool Timer::isScheduled() const
{
    return m_enabled && m_interval > 0;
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

void Timer::setIdle(bool idle)
{
    if (idle == m_idle)
        return;
    m_idle = idle;
    if (m_idle)
        m_timer->stop();
    else
        wake();
}

int Timer::remainingTime() const
{
    return m_timer->remainingTime();
}

void Timer::restart()
{
    m_timer->stop();
    if (!isScheduled())
        return;
    m_schedule.start();
    if (!m_idle)
        m_timer->start(m_interval);
    emit scheduleStarted();
}

void Timer::wake()
{
    if (!isScheduled())
        return;
    m_timer->start(static_cast<int>(m_interval - m_schedule.elapsed() % m_interval));
}

void Timer::onTimeout()
{
    // After the shorter first tick of a waking, the ticks go on a full interval apart. The timer
    // is set before the tick, whose handler may stop or idle it.
    if (m_timer->interval() != m_interval)
        m_timer->start(m_interval);
    emit tick();
}
