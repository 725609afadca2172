// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;

// Watches every key-down of the program, whichever window it goes to, and hands its virtual-key
// code to a handler before the key reaches its widget. The handler returns true to keep the key
// from going further; otherwise the key goes on as usual.
//
// Qt shows an application filter one key press several times: first at the window, then at the
// focus widget, then at each parent it propagates to. The hook counts each key press once.
class KeyboardHook : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool(int virtualKey)>;

    explicit KeyboardHook(Handler handler, QObject* parent = nullptr);

    // Installs the hook on the application; installing it again changes nothing.
    void install();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool isSameDelivery(const QObject* receiver, const QKeyEvent* event) const;

    Handler m_handler;
    bool m_installed = false;
    // The key press seen last and where it was seen, to recognise its further deliveries.
    const QKeyEvent* m_lastEvent = nullptr;
    int m_lastKey = 0;
    quint64 m_lastTimestamp = 0;
    QPointer<QObject> m_lastReceiver;
};
