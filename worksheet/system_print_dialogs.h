// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/print_dialogs.h"
#include "worksheet/print_job.h"

#include <QStringList>

// The print and file dialogs of the system.
class SystemPrintDialogs : public PrintDialogs
{
public:
    /// Looks for the printing module in `moduleFolders`, by default the program's own folder and
    /// its module folder.
    explicit SystemPrintDialogs(QStringList moduleFolders = ProgramModuleFolders());

    void print(QWidget* parent, const std::vector<WorksheetPage>& pages) override;
    QString choosePdfPath(QWidget* parent) override;
    /// Prints `job` through the system's print dialog, for pages other than worksheets. Throws
    /// numora::Error when the printing module cannot be loaded.
    PrintOutcome printJob(QWidget* parent, const PrintJob& job)
    {
        return loadPrintJob()(parent, job);
    }

    static QStringList ProgramModuleFolders();

private:
    PrintJobFunction loadPrintJob();

    QStringList m_moduleFolders;
    PrintJobFunction m_printJob = nullptr;
};
