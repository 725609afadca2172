#pragma once

#include "app/dialogs.h"

#include <QMessageBox>
#include <QStringList>

// The real boxes, owned by the active window and titled with the application title.
class MessageBoxDialogs : public Dialogs
{
public:
    explicit MessageBoxDialogs(QString title);

    void showError(const QString& message) override;
    void showMessage(const QString& text) override;
    bool isBoxOpen() const override { return m_boxOpen; }

private:
    void exec(QMessageBox::Icon icon, const QString& text);

    QString m_title;
    bool m_boxOpen = false;
    QStringList m_waitingMessages;
};
