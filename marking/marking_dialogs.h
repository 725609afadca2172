// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/graded_photo.h"
#include "worksheet/print_job.h"

#include <QStringList>

#include <vector>

class QWidget;

// The dialogs of the 批改 window: choosing photos, the file of an export, the system's print
// dialog. The window takes them through this interface so that tests can answer them instead.
class MarkingDialogs
{
public:
    virtual ~MarkingDialogs() = default;

    /// Asks for photos or scans to grade; none when the user cancels.
    virtual QStringList choosePhotos(QWidget* parent) = 0;
    /// Asks where to save the marked pages as a PDF file; the empty text when the user cancels.
    virtual QString chooseMarkedPdfPath(QWidget* parent) = 0;
    /// Prints the marked pages, one a photo, through the system's print dialog. Throws
    /// numora::Error when printing cannot start.
    virtual PrintOutcome print(
        QWidget* parent, const std::vector<numora::grading::GradedPhoto>& photos)
        = 0;
};
