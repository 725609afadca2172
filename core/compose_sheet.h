// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

namespace numora {

class RandomSource;
class SettingsView;

/// The number of problems on a sheet: three columns of ten.
inline constexpr int SheetProblemCount = 30;

/// The problems of one sheet, rows 1 to 30 in order.
using SheetProblems = std::array<std::string, SheetProblemCount>;

/// Composes a new sheet from the current settings: re-seeds `random` once from its clock, then
/// composes rows 1 to 30 in order with ComposeProblem. All or nothing: throws numora::Error at
/// the first failure, before any row is returned.
SheetProblems ComposeSheet(const SettingsView& settings, RandomSource& random);

} // namespace numora
