// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/sheet_grader.h"

#include "grading/answer_reader.h"
#include "grading/page_finder.h"

#include <opencv2/core/utility.hpp>

#include <cmath>

namespace numora::grading {
namespace {

// The answer places are cut out at this resolution: handwritten digits of 4 to 8 mm come out
// 30 to 60 px high, the heights the reader was trained on.
constexpr double CutPixelsPerMm = 8;

// A blank's place spans its printed brackets, "（  ）", whole: 1.6 times the type's size high and
// 4 wide, each bracket's stroke at 0.7 to 0.95 of the size from the nearer end. Whole brackets
// in the cut-out would be read as writing; cut through the middle of their strokes, they stand
// at the cut-out's edges, where the reader leaves cut marks out.
constexpr double BlankTypeSizePerHeight = 1 / 1.6;
constexpr double BlankCutInset = 0.82;

// Every other place (a line, the room below a rule) has nothing printed at its ends, and writing
// often runs over them: it is cut out this much wider at both ends, in millimetres. Less than
// the "=" and the digit before it, which stand right before a line.
constexpr double OpenEndsOverrun = 2.5;

struct Cut
{
    cv::Rect2d millimetres;
    /// How far the cut reaches beyond each end of the place, in millimetres.
    double overrun = 0;
};

Cut CutOut(const AnswerPlace& place, const PrintedSheet& sheet)
{
    const QRectF& mm = place.millimetres;
    Cut cut { { mm.x(), mm.y(), mm.width(), mm.height() } };
    if (place.section < sheet.design.sections.size()
        && sheet.design.sections[place.section].kind == worksheet::ProblemKind::Blank) {
        const double inset = BlankCutInset * BlankTypeSizePerHeight * cut.millimetres.height;
        if (cut.millimetres.width > 2 * inset) {
            cut.millimetres.x += inset;
            cut.millimetres.width -= 2 * inset;
        }
    } else {
        cut.overrun = OpenEndsOverrun;
        cut.millimetres.x -= OpenEndsOverrun;
        cut.millimetres.width += 2 * OpenEndsOverrun;
    }
    return cut;
}

} // namespace

GradedSheet GradeSheet(const FoundPage& page, const PrintedSheet& sheet, const AnswerReader& reader)
{
    GradedSheet graded;
    // Each place is read on its own, on every core.
    graded.readings.resize(sheet.places.size());
    cv::parallel_for_(cv::Range(0, int(sheet.places.size())), [&](const cv::Range& places) {
        for (int i = places.start; i < places.end; ++i) {
            const Cut cut = CutOut(sheet.places[std::size_t(i)], sheet);
            graded.readings[std::size_t(i)]
                = reader.read(CutOutPaper(page, cut.millimetres, CutPixelsPerMm),
                    int(std::lround(cut.overrun * CutPixelsPerMm)));
        }
    });
    for (std::size_t i = 0; i < sheet.places.size(); ++i) {
        const AnswerPlace& place = sheet.places[i];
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
