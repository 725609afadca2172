// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/answer_judge.h"
#include "grading/answer_reading.h"
#include "worksheet/printed_sheet.h"

#include <cstddef>
#include <string>
#include <vector>

namespace numora::grading {

class AnswerReader;
struct FoundPage;

/// One problem of a graded sheet.
struct GradedProblem
{
    std::size_t section = 0;
    std::size_t index = 0;
    /// Its answer places in the sheet's list: the answer, then a remainder.
    std::vector<std::size_t> places;
    Verdict verdict = Verdict::Unsure;
};

struct GradedSheet
{
    /// What was read in each of the sheet's answer places, in the sheet's order.
    std::vector<AnswerReading> readings;
    std::vector<GradedProblem> problems;
    /// Problems right, of problems.size().
    int right = 0;
};

/// Reads every answer place of `sheet` on a found page and judges its problems. The reader is
/// never told what is expected; the verdict compares afterwards.
GradedSheet GradeSheet(
    const FoundPage& page, const PrintedSheet& sheet, const AnswerReader& reader);

} // namespace numora::grading
