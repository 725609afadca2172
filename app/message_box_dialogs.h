// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialogs.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

// The real boxes, owned by the active window and titled with the application title. A box opens
// once the handler that asked for it has returned, from the event loop: a box opened inside a
// timer's handler would hold that timer until it closed, and the game's clocks must go on.
class MessageBoxDialogs : public Dialogs
{
public:
    explicit MessageBoxDialogs(QString title);
    ~MessageBoxDialogs() override;

    void showError(const QString& message) override;
    void showMessage(const QString& text) override;
    // Also while a requested box waits for its handler to return.
    bool isBoxOpen() const override { return m_boxOpen; }

    /// The same boxes for the windows that speak only Chinese (the designer): their button reads
    /// 确定, and an error ends with a Chinese full stop. They are still one box at a time with
    /// the boxes opened through this object.
    Dialogs& inChinese();

private:
    class Chinese;
    // A box's button text "OK", or the Chinese window's "确定".
    enum class Button { Ok, Chinese };

    void open(QMessageBox::Icon icon, const QString& text, Button button);
    void exec(QMessageBox::Icon icon, const QString& text, Button button);

    QString m_title;
    bool m_boxOpen = false;
    QList<std::pair<QString, Button>> m_waitingMessages;
    std::unique_ptr<Chinese> m_chinese;
    QObject m_queue; // drops a box still waiting to open when the dialogs go
};
