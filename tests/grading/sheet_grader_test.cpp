// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/sheet_grader.h"

#include "drawn_page.h"
#include "grading/answer_reader.h"
#include "grading/digit_classifier.h"
#include "grading/page_finder.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace numora::grading;

namespace {

AnswerReading Sure(const std::string& text)
{
    return { text, true };
}

AnswerReading Doubtful(const std::string& text)
{
    return { text, false };
}

} // namespace

// A verdict is never a guess: one part surely wrong makes the problem wrong, any doubt left
// makes it the user's to check, and only every part surely right makes it right.
TEST(SheetGrader, JudgesEachProblemFromAllItsParts)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> expected;
        std::vector<AnswerReading> readings;
        Verdict verdict;
    };
    const Case cases[] = {
        { "right", { "43" }, { Sure("43") }, Verdict::Right },
        { "wrong", { "43" }, { Sure("34") }, Verdict::Wrong },
        { "left empty", { "43" }, { Sure("") }, Verdict::Wrong },
        { "doubtful, though it reads right", { "43" }, { Doubtful("43") }, Verdict::Unsure },
        { "not written in digits", { "" }, { Sure("1") }, Verdict::Unsure },
        { "the same decimal", { "3.5" }, { Sure("3.50") }, Verdict::Right },
        { "a leading zero", { "7" }, { Sure("07") }, Verdict::Right },
        { "zeros that matter", { "30" }, { Sure("3") }, Verdict::Wrong },
        { "a decimal point missed", { "0.5" }, { Sure("5") }, Verdict::Wrong },
        { "quotient and remainder right", { "7", "1" }, { Sure("7"), Sure("1") }, Verdict::Right },
        { "remainder wrong", { "7", "1" }, { Sure("7"), Sure("2") }, Verdict::Wrong },
        { "remainder doubtful", { "7", "1" }, { Sure("7"), Doubtful("1") }, Verdict::Unsure },
        { "quotient doubtful, remainder wrong", { "7", "1" }, { Doubtful("7"), Sure("3") },
            Verdict::Wrong },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Judge(c.expected, c.readings), c.verdict);
    }
}

namespace {

struct Written
{
    cv::Mat image;
    std::string text;
};

// Handwriting from the reader's fixtures, each with what it says.
std::vector<Written> Handwriting(int count)
{
    std::vector<Written> written;
    std::ifstream list(std::string(NUMORA_GRADING_FIXTURES) + "/answers.tsv");
    std::string line;
    while (std::getline(list, line) && int(written.size()) < count) {
        std::istringstream fields(line);
        std::string file;
        Written answer;
        std::getline(fields, file, '\t');
        std::getline(fields, answer.text, '\t');
        answer.image
            = cv::imread(std::string(NUMORA_GRADING_FIXTURES) + "/" + file, cv::IMREAD_GRAYSCALE);
        written.push_back(answer);
    }
    return written;
}

// The shade of the paper the writing is on: most of the image is paper.
cv::Scalar PaperShade(const cv::Mat& grey)
{
    std::vector<uchar> shades(grey.begin<uchar>(), grey.end<uchar>());
    std::nth_element(shades.begin(), shades.begin() + shades.size() * 3 / 4, shades.end());
    return cv::Scalar::all(shades[shades.size() * 3 / 4]);
}

} // namespace

// A photographed sheet with handwritten answers, some right, some wrong, one empty, one a
// division with its remainder: every verdict given is the true one, enough are given, and the
// score counts them.
TEST(SheetGrader, GradesAPhotographedSheetWithoutAWrongVerdict)
{
    constexpr double PixelsPerMm = 10;
    constexpr double CutPixelsPerMm = 8;
    const std::string code = "NUMORA1:graded-sheet";
    cv::Mat paper = drawn_page::Paper(code, PixelsPerMm);
    const std::vector<Written> writing = Handwriting(16);
    ASSERT_EQ(writing.size(), 16u);
    PrintedSheet sheet;
    // Whether each problem is truly right, by section and index.
    std::vector<bool> truth;
    for (std::size_t i = 0; i < writing.size(); ++i) {
        const Written& answer = writing[i];
        // The place is as large as the writing at the cut-outs' resolution; in a clear part of
        // the drawn sheet, below its rows of print. Its ends are open, as a line's are: the
        // writing's paper goes on beyond them.
        const double width = answer.image.cols / CutPixelsPerMm;
        const double height = answer.image.rows / CutPixelsPerMm;
        const double x = 20 + (i % 4) * 45;
        const double y = 40 + (i / 4) * 20;
        constexpr double Beyond = 4;
        cv::Mat widened;
        cv::copyMakeBorder(answer.image, widened, 0, 0, int(Beyond * CutPixelsPerMm),
            int(Beyond * CutPixelsPerMm), cv::BORDER_CONSTANT, PaperShade(answer.image));
        cv::Mat scaled;
        cv::resize(widened, scaled,
            cv::Size(int((width + 2 * Beyond) * PixelsPerMm), int(height * PixelsPerMm)));
        cv::Mat area = paper(cv::Rect(
            cv::Point(int((x - Beyond) * PixelsPerMm), int(y * PixelsPerMm)), scaled.size()));
        area.setTo(255);
        cv::min(area, scaled, area);
        AnswerPlace place;
        place.millimetres = QRectF(x, y, width, height);
        // The last two places are one division's quotient and remainder.
        place.index = std::min<std::size_t>(i, writing.size() - 2);
        place.part = i == writing.size() - 1 ? 1 : 0;
        // Every third problem expects another number than the one written.
        const bool right = i % 3 != 1;
        place.expected = right ? answer.text : answer.text + "1";
        if (place.expected.empty())
            place.expected = "5";
        if (place.part == 0)
            truth.push_back(true);
        truth.back() = truth.back() && right && !answer.text.empty();
        sheet.places.push_back(place);
    }
    cv::Matx33d unused;
    const cv::Mat photo = drawn_page::Photograph(paper, PixelsPerMm,
        { .turnDegrees = 172, .slant = 0.1, .noiseSigma = 3, .jpegQuality = 85 }, &unused);
    const FoundPage page = FindPage(photo);
    ASSERT_EQ(page.outcome, PageOutcome::Found);
    const AnswerReader reader(DigitClassifier::fromFile(NUMORA_DIGIT_MODEL));
    const GradedSheet graded = GradeSheet(page, sheet, reader);
    ASSERT_EQ(graded.readings.size(), sheet.places.size());
    ASSERT_EQ(graded.problems.size(), writing.size() - 1);
    int given = 0;
    int right = 0;
    for (std::size_t i = 0; i < graded.problems.size(); ++i) {
        SCOPED_TRACE("problem " + std::to_string(i) + " written \"" + writing[i].text + "\"");
        const Verdict verdict = graded.problems[i].verdict;
        if (verdict == Verdict::Unsure)
            continue;
        ++given;
        EXPECT_EQ(verdict == Verdict::Right, bool(truth[i]));
        right += verdict == Verdict::Right;
    }
    // The photo and the cut-outs lose little: at least three verdicts in four of those the
    // reader is sure of on the writing itself, and never none.
    std::size_t sureOnTheWriting = 0;
    for (const Written& answer : writing)
        sureOnTheWriting += reader.read(answer.image).sure;
    EXPECT_GE(given * 4, int(sureOnTheWriting) * 3);
    EXPECT_GE(given, 2);
    EXPECT_EQ(graded.right, right);
}
