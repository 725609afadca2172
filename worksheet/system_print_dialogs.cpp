// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/system_print_dialogs.h"

#include "app/window_font.h"
#include "core/error.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_painter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibrary>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Asks, in one box, whether to export the pages instead of printing them.
bool OfferPdfInstead(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(),
        QStringLiteral("没有安装打印机，无法打印。可以把练习纸导出为 PDF 文件。"),
        QMessageBox::NoButton, parent);
    box.setFont(InWindowFamilies(box.font()));
    QPushButton* exportPdf = box.addButton(QStringLiteral("导出为 PDF…"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(exportPdf);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == exportPdf;
}

// The user's Documents folder; the home folder where there is none.
QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

SystemPrintDialogs::SystemPrintDialogs(QStringList moduleFolders)
    : m_moduleFolders(std::move(moduleFolders))
{ }

// The printing module lies beside the program (a build, Windows) or in the program's library
// folder (an installed Linux program).
QStringList SystemPrintDialogs::ProgramModuleFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return { programFolder.path(), programFolder.filePath(QStringLiteral(NUMORA_MODULE_DIR)) };
}

// Loaded at the first print and kept; a module that failed to load is tried again at the next
// print, so that a repaired installation prints without a restart.
PrintJobFunction SystemPrintDialogs::loadPrintJob()
{
    if (m_printJob)
        return m_printJob;
    QString reason;
    for (const QString& folder : m_moduleFolders) {
        QLibrary module(QDir(folder).filePath(QStringLiteral(NUMORA_PRINTING_MODULE)));
        if (module.load())
            m_printJob = reinterpret_cast<PrintJobFunction>(module.resolve(PrintJobFunctionName));
        if (m_printJob)
            return m_printJob;
        // The reason of a module that is there but does not load says more than a missing one.
        const bool present
            = !QDir(folder)
                   .entryList({ QStringLiteral("*" NUMORA_PRINTING_MODULE ".*") }, QDir::Files)
                   .isEmpty();
        if (reason.isEmpty() || present)
            reason = module.errorString();
    }
    throw numora::Error(QStringLiteral("无法载入打印模块 %1：%2")
                            .arg(QStringLiteral(NUMORA_PRINTING_MODULE), reason)
                            .toStdString());
}

void SystemPrintDialogs::print(QWidget* parent, const std::vector<WorksheetPage>& pages)
{
    const PrintJobFunction printJob = loadPrintJob();
    const PrintJob job { WorksheetTitle(), SetUpWorksheetDevice,
        [&pages](QPagedPaintDevice& device) { return PaintWorksheet(device, pages); } };
    switch (printJob(parent, job)) {
    case PrintOutcome::Failed:
        throw numora::Error("无法打印练习纸");
    case PrintOutcome::NoPrinter:
        // The box closes before the file dialog opens: one dialog at a time.
        if (OfferPdfInstead(parent)) {
            const QString path = choosePdfPath(parent);
            if (!path.isEmpty())
                ExportWorksheetPdf(path, pages);
        }
        break;
    case PrintOutcome::Cancelled:
    case PrintOutcome::Printed:
        break;
    }
}

QString SystemPrintDialogs::choosePdfPath(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("导出为 PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Not the working folder: started from a menu, that is often the program's own folder, where
    // a user cannot write and which an uninstaller removes.
    dialog.setDirectory(DocumentsFolder());
    dialog.selectFile(WorksheetTitle() + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
