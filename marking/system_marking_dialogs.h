// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marking/marking_dialogs.h"

class SystemPrintDialogs;

// The system's file and print dialogs; printing goes through the printing module that
// `printDialogs` loads.
class SystemMarkingDialogs : public MarkingDialogs
{
public:
    explicit SystemMarkingDialogs(SystemPrintDialogs& printDialogs);

    QStringList choosePhotos(QWidget* parent) override;
    QString chooseMarkedPdfPath(QWidget* parent) override;
    PrintOutcome print(
        QWidget* parent, const std::vector<numora::grading::GradedPhoto>& photos) override;

private:
    SystemPrintDialogs& m_printDialogs;
};
