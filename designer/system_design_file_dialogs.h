// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "designer/design_file_dialogs.h"

// The system's file dialogs, for design files, and a message box for the question.
class SystemDesignFileDialogs : public DesignFileDialogs
{
public:
    QString chooseDesignToOpen(QWidget* parent) override;
    QString chooseDesignSavePath(QWidget* parent) override;
    UnsavedAnswer askToSaveEdits(QWidget* parent) override;
};
