// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numora {

/// Computes the expected answer text of a problem text such as "12+5=".
///
/// A text whose operands carry a "-" is read as written when both are integers: the first operand
/// with its optional "-", the sign, the second operand with its optional "-", up to "=" ("-3--5="
/// is 2, "-2*-4=" is 8). Any other text is read by the first of "+", "-", "*", "/" that occurs
/// anywhere in it: the text is split at that sign and at "="; the first two non-empty pieces
/// (leading spaces skipped) are the operands. Sums, differences and products are exact (64-bit);
/// a quotient is rounded to a 64-bit significand and written with 15 significant digits, using
/// `decimalSeparator`.
///
/// Returns false and leaves `destination` untouched when the text holds no sign. Throws
/// numora::Error, also leaving `destination` untouched, when an operand is not an integer or the
/// divisor is 0. Otherwise writes the answer into `destination` and returns true.
bool EvaluateProblem(
    std::string_view problem, std::string& destination, std::string_view decimalSeparator = ".");

/// Formats the quotient `dividend / divisor` as the answer text of a division. A divisor of 0
/// throws numora::Error with the same message as EvaluateProblem gives.
std::string FormatQuotient(
    std::int32_t dividend, std::int32_t divisor, std::string_view decimalSeparator = ".");

} // namespace numora
