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

} // namespace range_text
