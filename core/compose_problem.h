// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

namespace numora {

class RandomSource;
class SettingsView;

/// Signs of the addition-and-subtraction mode, drawn with RandomBetween(0, 3).
inline constexpr std::array<char, 3> AddSubSigns { '+', '-', '+' };
/// Signs of the four-operation mode, drawn with RandomBetween(0, 4).
inline constexpr std::array<char, 4> FourSigns { '+', '-', '*', '/' };

/// Draws two operands and a sign from the current settings and writes the problem text, such as
/// "12+5=". The larger operand comes first in a difference.
///
/// Reads and converts the maximum then the minimum box before each operand draw, then asks the
/// add-subtract button and then the four-operation button, drawing one sign for each that is
/// selected. Throws numora::Error when a box does not convert or a draw fails.
std::string ComposeProblem(const SettingsView& settings, RandomSource& random);

} // namespace numora
