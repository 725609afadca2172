// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/worksheet_page.h"

#include <vector>

class QWidget;

// The dialogs behind printing from the window: the system's print dialog and the file dialog of
// a PDF export. Windows take them through this interface so that tests can record them instead.
class PrintDialogs
{
public:
    virtual ~PrintDialogs() = default;

    /// Opens the system's print dialog over `parent` and prints the pages when the user accepts.
    /// With no printer installed it offers to export the pages as a PDF file instead. Throws
    /// numora::Error when the printer fails or the file cannot be written.
    virtual void print(QWidget* parent, const std::vector<WorksheetPage>& pages) = 0;

    /// Asks where to save a PDF file; the empty text when the user cancels.
    virtual QString choosePdfPath(QWidget* parent) = 0;
};
