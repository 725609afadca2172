#include "worksheet/system_print_dialogs.h"

#include "core/error.h"
#include "worksheet/print_job.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibrary>

namespace {

// The printing module beside the program (a build, Windows) or in the program's library folder
// (an installed Linux program); loaded once, at the first print, and kept.
PrintJobFunction PrintJobInModule()
{
    static const PrintJobFunction function = []() -> PrintJobFunction {
        const QDir programFolder(QCoreApplication::applicationDirPath());
        for (const QString& folder :
            { programFolder.path(), programFolder.filePath(QStringLiteral(NUMORA_MODULE_DIR)) }) {
            QLibrary module(QDir(folder).filePath(QStringLiteral(NUMORA_PRINTING_MODULE)));
            if (module.load())
                return reinterpret_cast<PrintJobFunction>(module.resolve(PrintJobFunctionName));
        }
        return nullptr;
    }();
    return function;
}

} // namespace

void SystemPrintDialogs::print(QWidget* parent, const std::vector<WorksheetPage>& pages)
{
    const PrintJobFunction printJob = PrintJobInModule();
    if (!printJob)
        throw numora::Error("The printing module " NUMORA_PRINTING_MODULE " could not be loaded");
    const PrintJob job { WorksheetTitle(), SetUpWorksheetDevice,
        [&pages](QPagedPaintDevice& device) { return PaintWorksheet(device, pages); } };
    if (printJob(parent, job) == PrintOutcome::Failed)
        throw numora::Error("The sheet could not be printed");
}

QString SystemPrintDialogs::choosePdfPath(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("导出为 PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(WorksheetTitle() + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
