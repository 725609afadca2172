// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plain_buttons_style.h"

#include "app/window_font.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

int PlainButtonsStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void PlainButtonsStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Qt's dialogs and menus take the application's font, which names no Chinese font: they would
    // draw Qt's Chinese texts with whatever the system has, or not at all. Done as each opens,
    // not for the application at start, where finding the font's family and registering the
    // second carried font would cost about 0.4 MiB. A dialog that sets its own font keeps it: the
    // program's boxes show only the program's texts, and registering the second font as the
    // first of them opened was a fifth of the work of showing it.
    if (widget->isWindow() && !widget->testAttribute(Qt::WA_SetFont)
        && (qobject_cast<QDialog*>(widget) || qobject_cast<QMenu*>(widget)))
        widget->setFont(WithCarriedFonts(widget->font()));
    // Every push button gets the style as its filter for Enter. A filter on the button itself, not
    // on the application, so that the application's own filters (the game's key hook) still see
    // the key before the button takes it.
    if (qobject_cast<QPushButton*>(widget))
        widget->installEventFilter(this);
}

void PlainButtonsStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QPushButton*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool PlainButtonsStyle::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            button->click();
            return true;
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}
