// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/keyboard_hook.h"

#include "app/key_codes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

KeyboardHook::KeyboardHook(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{ }

void KeyboardHook::install()
{
    if (m_installed)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

bool KeyboardHook::eventFilter(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (isSameDelivery(receiver, key)) {
        m_lastReceiver = receiver;
        return false;
    }
    m_lastEvent = key;
    m_lastKey = key->key();
    m_lastTimestamp = key->timestamp();
    m_lastReceiver = receiver;
    return m_handler(VirtualKeyCode(*key));
}

// A key press travels from the window to its focus widget and from there up through the parents,
// all within one delivery. A new key press may reuse the address of the last one, but it starts
// again at a window or a widget that is not the next stop of the last one's journey.
bool KeyboardHook::isSameDelivery(const QObject* receiver, const QKeyEvent* event) const
{
    if (event != m_lastEvent || event->key() != m_lastKey || event->timestamp() != m_lastTimestamp
        || !m_lastReceiver || !receiver->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(receiver);
    if (const auto* window = qobject_cast<const QWindow*>(m_lastReceiver.data()))
        return widget->window()->windowHandle() == window;
    if (const auto* previous = qobject_cast<const QWidget*>(m_lastReceiver.data()))
        return previous->parentWidget() == widget;
    return false;
}
