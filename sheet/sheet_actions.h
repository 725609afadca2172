#pragma once

#include <array>
#include <optional>
#include <string>

namespace numora {
class RandomSource;
class SettingsView;
} // namespace numora

// The logic behind the sheet's buttons and key filter, free of widgets.
namespace sheet_actions {

inline constexpr int RowCount = 30;

using Texts = std::array<std::string, RowCount>;

/// Composes the 30 problems of a new sheet, rows 1 to 30 in order, from the current settings.
/// All or nothing: throws numora::Error at the first failure, before any row is shown.
Texts ComposeSheet(const numora::SettingsView& settings, numora::RandomSource& random);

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
