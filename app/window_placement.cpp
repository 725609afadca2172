// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// Waits for the first geometry change that reveals the frame, then centres once and goes away.
class FrameWatch : public QObject
{
public:
    static constexpr int PatienceMs = 2000;

    explicit FrameWatch(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(PatienceMs, this, &QObject::deleteLater);
        // The frame may already be known.
        recentreIfFramed();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            recentreIfFramed();
        return false;
    }

private:
    void recentreIfFramed()
    {
        if (m_done || m_window->frameGeometry().size() == m_window->size())
            return;
        m_done = true;
        CentreOnPrimaryScreen(m_window);
        deleteLater();
    }

    QWidget* m_window;
    bool m_done = false;
};

} // namespace

QPoint CentredTopLeft(const QSize& screen, const QSize& outer)
{
    return { (screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2 };
}

void CentreOnPrimaryScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.topLeft() + CentredTopLeft(area.size(), window->frameGeometry().size()));
}

void RecentreWhenFrameKnown(QWidget* window)
{
    new FrameWatch(window);
}
