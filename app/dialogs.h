// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The two modal boxes the handlers open: the error report and the plain message box.
// Windows take them through this interface so that tests can record them instead.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    /// The error report: stop icon, one OK button, titled with the application title. Its text is
    /// `message` with the full stop rule applied (see ErrorReportText). While any box is open a
    /// further report is dropped, so reports never pile up.
    virtual void showError(const QString& message) = 0;

    /// The plain message box: no icon, one OK button, titled with the application title. While
    /// another box is open the message waits and opens when that box closes.
    virtual void showMessage(const QString& text) = 0;

    /// Whether a box opened through this object is open now.
    virtual bool isBoxOpen() const = 0;
};

/// The text of an error report: the message, with a full stop appended when the message's last
/// character has a code above that of the full stop.
QString ErrorReportText(const QString& message);
