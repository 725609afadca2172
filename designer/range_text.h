// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <QString>

#include <cstdint>
#include <vector>

// Ranges as the teacher types them in the designer: "1-9", or one per operand, "2-89, 2-9".
namespace range_text {

/// The ranges written as the designer shows them.
QString Write(const std::vector<numora::worksheet::Range>& ranges);

/// Reads "min-max" ranges separated by commas; "~", "～" and "至" also join min and max, and a
/// single number is a range of one; full-width digits and signs read as ASCII. Throws
/// numora::Error, in words the teacher understands, when the text is not such a list, a range
/// puts its larger number first or goes past `largest`.
std::vector<numora::worksheet::Range> Read(const QString& text, std::int32_t largest);

/// Ranges of decimal operands (Section::decimals), stored in units of each operand's last place,
/// written with their points: "0.1-9.9", "1-99.99, 0.1-9.9".
QString WriteDecimals(
    const std::vector<numora::worksheet::Range>& ranges, const std::vector<int>& decimals);

/// Reads ranges of decimals, "0.1-9.9" or one per operand, into units of each operand's last
/// place, exactly; a number with more places than its operand's, or past 9999, is refused as
/// Read refuses. One range for operands of different places gives each its own values in it.
std::vector<numora::worksheet::Range> ReadDecimals(
    const QString& text, const std::vector<int>& decimals);

} // namespace range_text
