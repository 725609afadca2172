#pragma once

#include <QObject>

class QTimer;

// A timer that behaves as the game's handlers expect: setting Enabled or Interval to the value it
// already has leaves a running timer on its schedule, any other change restarts it with a full
// interval, and an interval of 0 or below never ticks, even when enabled. Ticks keep their
// schedule without drift, so sixty one-second ticks last sixty seconds.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject* parent = nullptr, int interval = 1000, bool enabled = true);

    bool isEnabled() const { return m_enabled; }
    int interval() const { return m_interval; }
    // Whether a tick is due: enabled with an interval above 0.
    bool isScheduled() const;

    void setEnabled(bool enabled);
    void setInterval(int interval);

signals:
    void tick();
    // The schedule has started afresh: the next tick comes one full interval from now.
    void scheduleStarted();

private:
    void restart();

    QTimer* m_timer = nullptr;
    int m_interval = 1000;
    bool m_enabled = false;
};
