#include "worksheet/worksheet_file.h"

#include "core/error.h"
#include "worksheet/worksheet_painter.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

enum class Language { English, Chinese };

[[noreturn]] void ThrowCannotWrite(const QString& path, const QString& reason, Language language)
{
    const QString message = language == Language::Chinese ? QStringLiteral("无法写入“%1”：%2")
                                                          : QStringLiteral("Cannot write '%1': %2");
    throw numora::Error(message.arg(QDir::toNativeSeparators(path), reason).toStdString());
}

void WritePdf(const QString& path, const std::vector<WorksheetPage>& pages, Language language)
{
    // The pages go to a temporary file beside the target, which replaces it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotWrite(path, file.errorString(), language);
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Numora"));
        writer.setTitle(pages.empty() ? QString() : pages.front().title);
        SetUpWorksheetDevice(writer);
        if (!PaintWorksheet(writer, pages)) {
            file.cancelWriting();
            ThrowCannotWrite(path, file.errorString(), language);
        }
    }
    if (!file.commit())
        ThrowCannotWrite(path, file.errorString(), language);
}

} // namespace

void WriteWorksheetPdf(const QString& path, const std::vector<WorksheetPage>& pages)
{
    WritePdf(path, pages, Language::English);
}

void ExportWorksheetPdf(const QString& path, const std::vector<WorksheetPage>& pages)
{
    WritePdf(path, pages, Language::Chinese);
}
