#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
