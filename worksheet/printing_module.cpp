// SPDX-License-Identifier: GPL-3.0-or-later
// The module that prints through the system's print dialog; see print_job.h.
#include "worksheet/print_job.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

extern "C" Q_DECL_EXPORT PrintOutcome NumoraPrintJob(QWidget* parent, const PrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    job.setUp(printer);
    printer.setDocName(job.documentName);
    // Qt's print dialog takes only the system's printers: without one it would not open at all.
    // A job that prints to a file needs none.
    if (printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty())
        return PrintOutcome::NoPrinter;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    return job.paint(printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}
