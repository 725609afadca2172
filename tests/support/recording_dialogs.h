// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialogs.h"

#include <QStringList>

// Records the boxes instead of opening them; a test may pretend one is open.
struct RecordingDialogs : Dialogs
{
    QStringList errors;
    QStringList messages;
    bool boxOpen = false;

    void showError(const QString& message) override
    {
        if (!boxOpen)
            errors.append(message);
    }
    void showMessage(const QString& text) override { messages.append(text); }
    bool isBoxOpen() const override { return boxOpen; }
};
