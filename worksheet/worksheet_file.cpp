// SPDX-License-Identifier: GPL-3.0-or-later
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

// Drops the unfinished file; the reason is read first, as cancelling gives a reason of its own.
[[noreturn]] void Cancel(QSaveFile& file, const QString& path, Language language)
{
    const QString reason = file.errorString();
    file.cancelWriting();
    ThrowCannotWrite(path, reason, language);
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
        if (!PaintWorksheet(writer, pages))
            Cancel(file, path, language);
    }
    // Qt takes a write that the system accepts only in part (a full disk, a limit on the file's
    // size) for no error, and would commit the truncated file over the old one: what is left is
    // tried again, which fails with the system's reason.
    if (!file.flush() && !file.flush())
        Cancel(file, path, language);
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
