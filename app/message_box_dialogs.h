// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialogs.h"

#include <QMessageBox>
#include <QObject>
#include <QStringList>

// The real boxes, owned by the active window and titled with the application title. A box opens
// once the handler that asked for it has returned, from the event loop: a box opened inside a
// timer's handler would hold that timer until it closed, and the game's clocks must go on.
class MessageBoxDialogs : public Dialogs
{
public:
    explicit MessageBoxDialogs(QString title);

    void showError(const QString& message) override;
    void showMessage(const QString& text) override;
    // Also while a requested box waits for its handler to return.
    bool isBoxOpen() const override { return m_boxOpen; }

private:
    void open(QMessageBox::Icon icon, const QString& text);
    void exec(QMessageBox::Icon icon, const QString& text);

    QString m_title;
    bool m_boxOpen = false;
    QStringList m_waitingMessages;
    QObject m_queue; // drops a box still waiting to open when the dialogs go
};
