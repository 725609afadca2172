// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_pages.h"

#include "core/core.h"
#include "worksheet/qr_symbol.h"
#include "worksheet/sheet_code.h"
#include "worksheet/worksheet_painter.h"

#include <algorithm>

// Turns composed problem sheets into printable pages, with the problems first and their answers
// after. WorksheetPages takes the composed sheets and fills a pair of pages for each, getting the
// answers from AnswerKey and the photo-grading code from RowsSheetCode. Nothing is kept between
// calls; a sheet's index is what ties its two pages together.
QString WorksheetTitle()
{
    return QStringLiteral("口算练习");
}

std::vector<numora::SheetProblems> ComposeSheets(
    const numora::SettingsView& settings, numora::RandomSource& random, int count)
{
    std::vector<numora::SheetProblems> sheets;
    sheets.reserve(static_cast<std::size_t>(count));
    for (int sheet = 0; sheet < count; ++sheet)
        sheets.push_back(numora::ComposeSheet(settings, random));
    return sheets;
}

std::array<QString, numora::SheetProblemCount> AnswerKey(
    const numora::SheetProblems& problems, const std::string& decimalSeparator)
{
    std::array<QString, numora::SheetProblemCount> answers;
    for (std::size_t row = 0; row < problems.size(); ++row) {
        std::string answer;
        try {
            numora::EvaluateProblem(problems[row], answer, decimalSeparator);
            answers[row] = QString::fromStdString(answer);
        } catch (const numora::Error&) {
            // Grading marks any answer to such a problem wrong: there is nothing to write.
            answers[row] = QStringLiteral("—");
        }
    }
    return answers;
}

std::vector<WorksheetPage> WorksheetPages(
    const std::vector<numora::SheetProblems>& sheets, const std::string& decimalSeparator)
{
    // Sized once up front, so the references taken below stay valid. With 3 sheets, index 1 fills
    // pages[1] and pages[4], numbered 2 and 5.
    std::vector<WorksheetPage> pages(sheets.size() * 2);
    const std::size_t count = sheets.size();
    for (std::size_t sheet = 0; sheet < count; ++sheet) {
        WorksheetPage& problems = pages[sheet];
        problems.title = WorksheetTitle();
        problems.sheetNumber = static_cast<int>(sheet + 1);
        problems.pageNumber = problems.sheetNumber;
        for (std::size_t row = 0; row < problems.problems.size(); ++row)
            problems.problems[row] = QString::fromStdString(sheets[sheet][row]);

        WorksheetPage& answers = pages[count + sheet];
        // Copied before the sheet code is set, so the answer page carries no code and the painter
        // puts neither a QR symbol nor corner squares on it.
        answers = problems;
        problems.sheetCode = RowsSheetCode(problems, problems.sheetNumber);
        answers.title = QStringLiteral("答案（第%1张）").arg(sheet + 1);
        answers.nameLines = false;
        // Zero stops the painter from printing 第N张 beside the title, which already names the
        // sheet.
        answers.sheetNumber = 0;
        answers.answers = AnswerKey(sheets[sheet], decimalSeparator);
        answers.pageNumber = static_cast<int>(count + sheet + 1);
    }
    return pages;
}

std::string RowsSheetCode(const WorksheetPage& page, int sheetNumber)
{
    if (!std::ranges::all_of(page.answers, &QString::isEmpty))
        return {};
    std::vector<std::string> problems;
    for (const QString& problem : page.problems)
        problems.push_back(problem.toStdString());
    const auto part = sheet_code::RowsPart(problems);
    if (!part)
        return {};
    std::string code = sheet_code::Code(*part, 0, sheetNumber);
    // Encoded here just to learn the symbol's size; the painter encodes the string again when it
    // draws.
    const auto symbol = EncodeQrSymbol(code);
    if (!symbol || !RowsLeaveRoomForCode(symbol->size))
        return {};
    return code;
}
