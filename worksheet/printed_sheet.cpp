// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/printed_sheet.h"

#include "core/error.h"
#include "worksheet/design_pages.h"
#include "worksheet/design_painter.h"
#include "worksheet/paper_number.h"
#include "worksheet/sheet_code.h"
#include "worksheet/worksheet_layout.h"
#include "worksheet/worksheet_painter.h"

#include <algorithm>
#include <array>

namespace {

using numora::worksheet::Operation;
using numora::worksheet::Problem;
using numora::worksheet::ProblemKind;

// Page units (tenths of a millimetre inside the margins) to millimetres on the paper.
QRectF OnPaper(const QRectF& rect)
{
    const qreal margin = worksheet_layout::PageMarginMillimetres;
    return { margin + rect.left() / 10, margin + rect.top() / 10, rect.width() / 10,
        rect.height() / 10 };
}

// What the pupil writes in a place, in digits; empty where it is not written in digits.
std::string Expected(const PageSection& section, const Problem& problem, int part)
{
    if (problem.fractions || section.kind == ProblemKind::Compare)
        return {};
    if (part == 1)
        return std::to_string(problem.remainder);
    if (section.kind == ProblemKind::Blank && problem.blank >= 0
        && static_cast<std::size_t>(problem.blank) < problem.operands.size())
        return problem.operands[static_cast<std::size_t>(problem.blank)].text();
    if (!problem.writtenAnswer.empty())
        return problem.writtenAnswer;
    return problem.answer.text();
}

// A sheet of 30 problems: each row's answer on its line. A row without an answer (a division
// by 0) has nothing to grade and is left out.
void PlaceRows(PrintedSheet& sheet, const std::vector<std::string>& rows)
{
    std::array<QString, numora::SheetProblemCount> problems;
    std::ranges::transform(rows, problems.begin(), &QString::fromStdString);
    const auto places = RowAnswerPlaces(problems);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        try {
            Problem problem = numora::worksheet::ListedProblem(rows[row]);
            std::string expected
                = problem.writtenAnswer.empty() ? problem.answer.text() : problem.writtenAnswer;
            sheet.places.push_back(
                { OnPaper(places[row]), 0, row, 0, std::move(problem), std::move(expected) });
        } catch (const numora::Error&) { }
    }
}

} // namespace

PrintedSheet RebuildPrintedSheet(const std::string& code)
{
    const sheet_code::Decoded decoded = sheet_code::Decode(code);
    PrintedSheet sheet;
    sheet.design = decoded.design;
    sheet.seed = decoded.seed;
    sheet.sheetNumber = decoded.sheetNumber;
    sheet.title = QString::fromStdString(decoded.design.title);
    if (!decoded.rows.empty()) {
        PlaceRows(sheet, decoded.rows);
        return sheet;
    }
    const PaperNumber number { decoded.seed, decoded.sheetNumber };
    sheet.paperNumber = number.printed();
    std::vector<WorksheetPage> pages;
    try {
        pages = DesignWorksheetPages(
            decoded.design, ComposeFromPaperNumber(decoded.design, 1, number));
    } catch (const numora::Error&) {
        // The design was printed, so it composes and fits; one that does not was never printed.
        throw SheetCodeError(
            "这张卷子的二维码里的题目设计本程序排不出来，可能是更新版本的程序打印的。");
    }
    const WorksheetPage& page = pages.front();
    for (const PageAnswerPlace& place : PageAnswerPlaces(page.sections, page.codeRoom)) {
        const PageSection& section = page.sections[place.section];
        const Problem& problem = section.problems[place.index];
        sheet.places.push_back({ OnPaper(place.rect), place.section, place.index, place.part,
            problem, Expected(section, problem, place.part) });
    }
    return sheet;
}
