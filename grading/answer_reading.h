// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace numora::grading {

/// What was read in one answer place.
struct AnswerReading
{
    /// The digits read, with a decimal point where one is written ("42", "3.5"); empty for an
    /// empty place.
    std::string text;
    /// False when any part of the reading is doubtful: the grader then asks the user instead of
    /// giving a verdict.
    bool sure = false;
};

} // namespace numora::grading
