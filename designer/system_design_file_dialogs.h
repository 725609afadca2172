// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "designer/design_file_dialogs.h"

// The system's file dialogs, for design files.
class SystemDesignFileDialogs : public DesignFileDialogs
{
public:
    QString chooseDesignToOpen(QWidget* parent) override;
    QString chooseDesignSavePath(QWidget* parent) override;
};
