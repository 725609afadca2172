// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/wheel_needs_focus.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

void WheelNeedsFocus::apply(QWidget* box)
{
    // The default of a list box, Qt::WheelFocus, would give it the focus from the wheel itself.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new WheelNeedsFocus(box));
}

bool WheelNeedsFocus::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = static_cast<QWidget*>(watched);
    if (event->type() != QEvent::Wheel || box->hasFocus())
        return false;
    // Handed on to the parents in turn, as an ignored event would be, until one takes it: the
    // scroll area's view does.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QPointF position = wheel->position();
    for (QWidget* parent = box; !parent->isWindow() && parent->parentWidget() != nullptr;) {
        position = parent->mapToParent(position);
        parent = parent->parentWidget();
        QWheelEvent passed(position, wheel->globalPosition(), wheel->pixelDelta(),
            wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
            wheel->inverted(), wheel->source(), wheel->pointingDevice());
        passed.setAccepted(false);
        QApplication::sendEvent(parent, &passed);
        if (passed.isAccepted())
            break;
    }
    return true;
}
