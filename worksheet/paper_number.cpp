// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/paper_number.h"

#include "core/worksheet_limits.h"
#include "worksheet/sheet_code.h"
#include "worksheet/typed_text.h"

#include <QRegularExpression>

namespace limits = numora::worksheet::limits;

// Writes and reads the seed-and-sheet number, composes the sheets it names and stamps it on their
// pages. The short form drops the sheet when it is 1, and read() puts 1 back, so both forms
// round-trip.
QString PaperNumber::text() const
{
    return sheet == 1 ? QString::number(seed) : printed();
}

QString PaperNumber::printed(int later) const
{
    return QStringLiteral("%1-%2").arg(seed).arg(sheet + later);
}

std::optional<PaperNumber> PaperNumber::read(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,10})\s*(?:-\s*(\d{1,4})\s*)?$)"));
    const QRegularExpressionMatch match = form.match(HalfWidth(text));
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern's limits of ten and four digits keep both conversions from overflowing; the real
    // ranges are checked below.
    const std::uint64_t seed = match.captured(1).toULongLong();
    const int sheet = match.hasCaptured(2) ? match.captured(2).toInt() : 1;
    if (seed > limits::LargestSeed || sheet < 1 || sheet > limits::LargestSheets)
        return std::nullopt;
    return PaperNumber { seed, sheet };
}

QString PaperNumber::mistake(const QString& text, MessageLanguage language)
{
    if (language == MessageLanguage::Chinese)
        return QStringLiteral("卷号“%1”不对：要写成 2024 或 2024-3 这样，前一个数从 0 到 %2，"
                              "后一个数（第几张）从 1 到 %3")
            .arg(text)
            .arg(limits::LargestSeed)
            .arg(limits::LargestSheets);
    return QStringLiteral("The seed must be a whole number from 0 to %2, or the number printed on "
                          "a sheet such as 2024-3 (its sheet from 1 to %3), not '%1'.")
        .arg(text)
        .arg(limits::LargestSeed)
        .arg(limits::LargestSheets);
}

std::vector<numora::worksheet::ComposedSheet> ComposeFromPaperNumber(
    const numora::worksheet::Design& design, int sheets, PaperNumber first)
{
    // Starting at sheet 3 with `sheets` 2, this composes 4 and the erase drops the first 2,
    // leaving sheets 3 and 4.
    auto composed
        = numora::worksheet::ComposeWorksheets(design, first.sheet - 1 + sheets, first.seed);
    composed.erase(composed.begin(), composed.begin() + (first.sheet - 1));
    return composed;
}

void NumberPapers(std::vector<WorksheetPage>& pages, int sheets, PaperNumber first)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Wraps round at the answer pages: with `sheets` 2, pages 0 and 2 both get the first
        // sheet's number. `sheets` must not be 0 when there are pages.
        const int later = static_cast<int>(i % static_cast<std::size_t>(sheets));
        pages[i].paperNumber = first.printed(later);
        // Uses the same sheet number as the printed one, so code and number agree; a page without
        // a design code keeps its `sheetCode` as it was.
        if (!pages[i].designCode.empty())
            pages[i].sheetCode
                = sheet_code::Code(pages[i].designCode, first.seed, first.sheet + later);
    }
}
