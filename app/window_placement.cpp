// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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
        // Gives up after 2000 ms if no frame shows up, leaving the window where it is.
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
        // Equal sizes mean that no frame margins are known yet.
        if (m_done || m_window->frameGeometry().size() == m_window->size())
            return;
        // Set before the move, whose Move event can come back through eventFilter while the watch
        // still awaits its deferred deletion.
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
    // Negative for a window larger than the screen: 800 less 1000 gives -100, the same overhang on
    // both sides.
    return { (screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2 };
}

QPoint TopLeftBeside(const QRect& free, const QRect& other, const QSize& outer)
{
    // QRect::right() is the last column inside: with free spanning 0 to 1919 and other ending at
    // 899, 1020 columns remain, and a fitting window starts at 900.
    const int roomRight = free.right() - other.right();
    const int roomLeft = other.left() - free.left();
    int x = 0;
    if (roomRight >= outer.width())
        x = other.right() + 1;
    else if (roomLeft >= outer.width())
        x = other.left() - outer.width();
    else if (roomRight >= roomLeft)
        x = free.right() + 1 - outer.width();
    else
        x = free.left();
    // The left and top limits are applied last, so a window too large for the area keeps its top
    // left corner inside it.
    x = std::max(free.left(), std::min(x, free.right() + 1 - outer.width()));
    const int y = std::max(free.top(), std::min(other.top(), free.bottom() + 1 - outer.height()));
    return { x, y };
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
