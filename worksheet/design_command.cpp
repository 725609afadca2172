// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_command.h"

#include "core/error.h"
#include "core/worksheet_engine.h"
#include "worksheet/design_file.h"
#include "worksheet/design_pages.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_presets.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// The width of a text in a terminal's columns: Chinese characters take two.
qsizetype DisplayWidth(const QString& text)
{
    // Each UTF-16 unit counts once and each from U+2E80 up once more: "10以内加减" has 6 units, 4 of
    // them Chinese, so it takes 10 columns.
    return std::ranges::count_if(text, [](QChar c) { return c.unicode() >= 0x2E80; }) + text.size();
}

} // namespace

numora::worksheet::Design PresetDesign(const QString& name)
{
    return numora::worksheet::ReadDesign(numora::worksheet::PresetDesignText(name));
}

numora::worksheet::DesignFile DesignFileAt(const QString& path, MessageLanguage language)
{
    const bool chinese = language == MessageLanguage::Chinese;
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    // errorString() gives the system's reason, so a missing file and a locked one read differently
    // in the message.
    if (!file.open(QIODevice::ReadOnly))
        throw numora::Error((chinese ? QStringLiteral("无法读取设计文件“%1”：%2")
                                     : QStringLiteral("Cannot read '%1': %2"))
                                .arg(shown, file.errorString())
                                .toStdString());
    try {
        return numora::worksheet::ReadDesignFile(file.readAll(), language);
    } catch (const numora::Error& mistake) {
        // The reader's message names the line and field but not the file, so the path is put in
        // front here and the error thrown again under the same type.
        throw numora::Error(
            (chinese ? QStringLiteral("设计文件“%1”有误：%2") : QStringLiteral("%1: %2"))
                .arg(shown, QString::fromUtf8(mistake.what()))
                .toStdString());
    }
}

numora::worksheet::Design DesignFromFile(const QString& path, MessageLanguage language)
{
    return DesignFileAt(path, language).design;
}

QString PresetList()
{
    const auto& presets = numora::worksheet::Presets();
    qsizetype width = 0;
    // The widest name of all the terms sets the column, so the descriptions line up across the
    // whole list and not just within a term.
    for (const auto& preset : presets)
        width = std::max(width, DisplayWidth(preset.name));
    // Term by term, each term's name on a line of its own above its presets.
    QString list;
    for (const QString& term : numora::worksheet::SchoolTerms()) {
        QString lines;
        for (const auto& preset : presets) {
            if (preset.term == term)
                lines += QStringLiteral("  ") + preset.name
                    + QString(width - DisplayWidth(preset.name) + 2, u' ') + preset.description
                    + u'\n';
        }
        // A term without presets gets no heading.
        if (!lines.isEmpty())
            list += term + u'\n' + lines;
    }
    return list;
}

void WriteDesignWorksheet(const QString& path, const numora::worksheet::Design& design, int sheets,
    PaperNumber first, bool withAnswers, MessageLanguage language)
{
    const auto composed = ComposeFromPaperNumber(design, sheets, first);
    std::vector<WorksheetPage> pages = DesignWorksheetPages(design, composed);
    // DesignWorksheetPages puts one question page per sheet first and the answer pages after them,
    // so cutting the list to the number of sheets drops just the answers. Pages in any other order
    // would break this.
    if (!withAnswers)
        pages.resize(composed.size());
    NumberPapers(pages, sheets, first);
    // Nothing above this point touches `path`, so a design refused while composing or laying out
    // leaves an existing file as it was.
    if (language == MessageLanguage::Chinese)
        ExportWorksheetPdf(path, pages);
    else
        WriteWorksheetPdf(path, pages);
}
