// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/compose_sheet.h"
#include "worksheet/worksheet_page.h"

#include <string>
#include <vector>

namespace numora {
class RandomSource;
class SettingsView;
} // namespace numora

/// The title of a sheet of problems.
QString WorksheetTitle();

/// Composes `count` sheets one after the other, each exactly as "出题" composes a sheet.
/// Throws numora::Error at the first failure.
std::vector<numora::SheetProblems> ComposeSheets(
    const numora::SettingsView& settings, numora::RandomSource& random, int count);

/// The answer of each problem as grading expects it. A problem that grading cannot evaluate (a
/// divisor of 0) has no answer and shows a dash.
std::array<QString, numora::SheetProblemCount> AnswerKey(
    const numora::SheetProblems& problems, const std::string& decimalSeparator);

/// The pages of a worksheet: one page of problems per sheet, then one answer page per sheet.
std::vector<WorksheetPage> WorksheetPages(
    const std::vector<numora::SheetProblems>& sheets, const std::string& decimalSeparator);

/// The code that a sheet of 30 problems carries for grading a photo of it (sheet_code.h), as sheet
/// `sheetNumber`: empty when answers are written in, or when the code would not fit below the
/// rows.
std::string RowsSheetCode(const WorksheetPage& page, int sheetNumber);
