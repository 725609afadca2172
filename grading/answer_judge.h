// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/answer_reading.h"

#include <string>
#include <vector>

// The verdict on a problem from what was read in its answer places: plain text, so that the
// window can judge a reading the user corrects.
namespace numora::grading {

enum class Verdict {
    Right,
    Wrong,
    /// The user decides: a part could not be read surely, or is not written in digits.
    Unsure,
};

/// Whether `written` is the number `expected` ("3.50" is 3.5, "07" is 7).
bool SameNumber(const std::string& written, const std::string& expected);

/// The verdict on a problem whose parts expect `expected` and read `readings`, part by part:
/// wrong when any part surely reads another number, else unsure when any is unsure or has no
/// expected digits, else right.
Verdict Judge(const std::vector<std::string>& expected, const std::vector<AnswerReading>& readings);

} // namespace numora::grading
