#include "worksheet/worksheet_file.h"

#include "core/error.h"
#include "worksheet/worksheet_painter.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

[[noreturn]] void ThrowCannotWrite(const QString& path, const QString& reason)
{
    throw numora::Error(QStringLiteral("Cannot write '%1': %2")
                            .arg(QDir::toNativeSeparators(path), reason)
                            .toStdString());
}

} // namespace

void WriteWorksheetPdf(const QString& path, const std::vector<WorksheetPage>& pages)
{
    // The pages go to a temporary file beside the target, which replaces it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotWrite(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Numora"));
        writer.setTitle(pages.empty() ? QString() : pages.front().title);
        SetUpWorksheetDevice(writer);
        if (!PaintWorksheet(writer, pages)) {
            file.cancelWriting();
            ThrowCannotWrite(path, file.errorString());
        }
    }
    if (!file.commit())
        ThrowCannotWrite(path, file.errorString());
}
