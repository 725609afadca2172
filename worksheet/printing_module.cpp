// The module that prints through the system's print dialog; see print_job.h.
#include "worksheet/print_job.h"

#include <QPrintDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT PrintOutcome NumoraPrintJob(QWidget* parent, const PrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    job.setUp(printer);
    printer.setDocName(job.documentName);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    return job.paint(printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}
