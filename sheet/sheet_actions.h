// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/compose_sheet.h"

#include <array>
#include <optional>
#include <string>

// The logic behind the sheet's buttons and key filter, free of widgets.
namespace sheet_actions {

inline constexpr int RowCount = numora::SheetProblemCount;

using Texts = numora::SheetProblems;

struct Grades
{
    std::array<bool, RowCount> right {};
    /// The message of the first row whose problem could not be evaluated, if any.
    std::optional<std::string> failure;
};

/// Grades every row: a row is right when its answer equals the expected answer of its problem,
/// character for character. A row whose problem holds no sign, or cannot be evaluated, is wrong.
Grades GradeSheet(const Texts& problems, const Texts& answers, const std::string& decimalSeparator);

/// Whether the key filter lets a typed character into a box: digits, the full stop and backspace.
bool PassesKeyFilter(char32_t typed);

} // namespace sheet_actions
