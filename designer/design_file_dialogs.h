// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The file dialogs that open and save design files. The designer takes them through this
// interface so that tests can answer them instead.
class DesignFileDialogs
{
public:
    virtual ~DesignFileDialogs() = default;

    /// Asks for a design file to open; the empty text when the user cancels.
    virtual QString chooseDesignToOpen(QWidget* parent) = 0;
    /// Asks where to save a design file; the empty text when the user cancels.
    virtual QString chooseDesignSavePath(QWidget* parent) = 0;
};
