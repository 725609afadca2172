// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The file dialogs that open and save design files, and the question before edits are lost.
// The designer takes them through this interface so that tests can answer them instead.
class DesignFileDialogs
{
public:
    enum class UnsavedAnswer { Save, Discard, Cancel };

    virtual ~DesignFileDialogs() = default;

    /// Asks for a design file to open; the empty text when the user cancels.
    virtual QString chooseDesignToOpen(QWidget* parent) = 0;
    /// Asks where to save a design file; the empty text when the user cancels.
    virtual QString chooseDesignSavePath(QWidget* parent) = 0;
    /// Asks whether to save the edited design before it is lost: 保存, 不保存 or 取消.
    virtual UnsavedAnswer askToSaveEdits(QWidget* parent) = 0;
};
