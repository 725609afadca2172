#include "worksheet/system_print_dialogs.h"

#include "core/error.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_painter.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

void SystemPrintDialogs::print(QWidget* parent, const std::vector<WorksheetPage>& pages)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpWorksheetDevice(printer);
    printer.setDocName(WorksheetTitle());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!PaintWorksheet(printer, pages))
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
