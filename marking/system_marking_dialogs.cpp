// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/system_marking_dialogs.h"

#include "grading/photo_suffixes.h"
#include "marking/marked_page.h"
#include "worksheet/system_print_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

// Asks for photos to grade and for a PDF path through Qt file dialogs, and hands graded pages to
// the shared print dialogs. Each file dialog starts in a folder checked here to exist, or else in
// the home folder. A cancelled one gives an empty list or string, which callers must take as
// nothing chosen.
QString FolderOf(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

} // namespace

SystemMarkingDialogs::SystemMarkingDialogs(SystemPrintDialogs& printDialogs)
    : m_printDialogs(printDialogs)
{ }

QStringList SystemMarkingDialogs::choosePhotos(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("选择卷子的照片"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The pattern supplies the first "*." and the separator the others: suffixes jpg and png would
    // give "*.jpg *.png".
    dialog.setNameFilters({ QStringLiteral("照片和扫描图 (*.%1)")
                                .arg(numora::grading::PhotoSuffixes().join(QStringLiteral(" *."))),
        QStringLiteral("所有文件 (*)") });
    dialog.setDirectory(FolderOf(QStandardPaths::PicturesLocation));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString SystemMarkingDialogs::chooseMarkedPdfPath(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("导出批改"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // A name typed without a suffix gets this one: "a" becomes "a.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(FolderOf(QStandardPaths::DocumentsLocation));
    dialog.selectFile(QStringLiteral("批改.pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

PrintOutcome SystemMarkingDialogs::print(
    QWidget* parent, const std::vector<numora::grading::GradedPhoto>& photos)
{
    // The painting function holds `photos` by reference, so the job must not run after this call
    // returns.
    const PrintJob job { QStringLiteral("批改"), SetUpMarkedDevice,
        [&photos](QPagedPaintDevice& device) { return PaintMarkedPages(device, photos); } };
    return m_printDialogs.printJob(parent, job);
}
