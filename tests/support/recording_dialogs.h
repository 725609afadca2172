#pragma once

#include <dialogs.h>

#include <QStringList>

// Records the boxes a window would open, instead of opening them.
class RecordingDialogs : public Dialogs
{
public:
    void showError(const QString& message) override { errors.append(ErrorReportText(message)); }
    void showMessage(const QString& text) override { messages.append(text); }
    bool isBoxOpen() const override { return false; }

    QStringList errors;
    QStringList messages;
};
