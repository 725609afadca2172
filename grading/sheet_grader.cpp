// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/sheet_grader.h"

#include "grading/answer_reader.h"
#include "grading/page_finder.h"

namespace numora::grading {
namespace {

// The answer places are cut out at this resolution: handwritten digits of 4 to 8 mm come out
// 30 to 60 px high, the heights the reader was trained on.
constexpr double CutPixelsPerMm = 8;

} // namespace

GradedSheet GradeSheet(const FoundPage& page, const PrintedSheet& sheet, const AnswerReader& reader)
{
    GradedSheet graded;
    graded.readings.reserve(sheet.places.size());
    for (std::size_t i = 0; i < sheet.places.size(); ++i) {
        const AnswerPlace& place = sheet.places[i];
        const QRectF& mm = place.millimetres;
        graded.readings.push_back(reader.read(CutOutPaper(
            page, cv::Rect2d(mm.x(), mm.y(), mm.width(), mm.height()), CutPixelsPerMm)));
        if (graded.problems.empty() || graded.problems.back().section != place.section
            || graded.problems.back().index != place.index)
            graded.problems.push_back({ place.section, place.index, {}, Verdict::Unsure });
        graded.problems.back().places.push_back(i);
    }
    for (GradedProblem& problem : graded.problems) {
        std::vector<std::string> expected;
        std::vector<AnswerReading> readings;
        for (const std::size_t place : problem.places) {
            expected.push_back(sheet.places[place].expected);
            readings.push_back(graded.readings[place]);
        }
        problem.verdict = Judge(expected, readings);
        if (problem.verdict == Verdict::Right)
            ++graded.right;
    }
    return graded;
}

} // namespace numora::grading
