// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/page_finder.h"

#include "drawn_page.h"
#include "worksheet/sheet_marks.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <string>

using namespace numora::grading;
using drawn_page::Shot;

namespace {

const std::string Code = "NUMORA1:AbCdEf0123456789-xyz";

cv::Point2d Mapped(const cv::Matx33d& homography, cv::Point2d point)
{
    const cv::Vec3d mapped = homography * cv::Vec3d(point.x, point.y, 1);
    return { mapped[0] / mapped[2], mapped[1] / mapped[2] };
}

// The worst distance, on the paper, between where the found page and the true one put points
// all over the sheet.
double WorstErrorMm(const cv::Matx33d& found, const cv::Matx33d& truth)
{
    const cv::Matx33d back = truth.inv();
    double worst = 0;
    for (double x = 0; x <= sheet_marks::PaperWidth; x += 15)
        for (double y = 0; y <= sheet_marks::PaperHeight; y += 15) {
            const cv::Point2d there = Mapped(back, Mapped(found, { x, y }));
            worst = std::max(worst, cv::norm(there - cv::Point2d(x, y)));
        }
    return worst;
}

struct Distortion
{
    const char* name;
    Shot shot;
    // Fine enough for the code's modules of 0.4 mm.
    double pixelsPerMm = 10;
};

Shot With(Shot shot, void (*change)(Shot&))
{
    change(shot);
    return shot;
}

} // namespace

// Photos and scans as pupils' parents take them: the sheet must be found, its code read and
// every point of it placed within half a millimetre, or answers are cut out of the wrong place.
TEST(PageFinder, FindsTheSheetUnderEveryDistortion)
{
    const Distortion distortions[] = {
        { "scan at 150 dpi",
            With({},
                [](Shot& s) {
                    s.picture = { 1240, 1754 }, s.fill = 1;
                }) },
        { "straight photo", {} },
        { "upside down", With({}, [](Shot& s) { s.turnDegrees = 180; }) },
        { "turned a quarter", With({}, [](Shot& s) { s.turnDegrees = 90, s.fill = 0.7; }) },
        { "turned at a slant",
            With({}, [](Shot& s) { s.turnDegrees = -37, s.slant = 0.25, s.fill = 0.7; }) },
        { "small in the picture",
            With({},
                [](Shot& s) {
                    s.picture = { 4000, 3000 }, s.fill = 0.55, s.turnDegrees = 8;
                    s.centre = { 0.3, 0.6 };
                }) },
        { "shadow and dim light",
            With({}, [](Shot& s) { s.shadow = 0.6, s.light = 0.7, s.turnDegrees = 3; }) },
        { "blurred", With({}, [](Shot& s) { s.blurSigma = 1, s.turnDegrees = 200; }) },
        { "noisy JPEG at 60",
            With({}, [](Shot& s) { s.noiseSigma = 8, s.jpegQuality = 60, s.slant = 0.15; }) },
        { "12 MP, everything at once",
            With({},
                [](Shot& s) {
                    s.picture = { 4000, 3000 }, s.turnDegrees = 95, s.slant = 0.2, s.fill = 0.8;
                    s.shadow = 0.4, s.blurSigma = 1, s.noiseSigma = 5, s.jpegQuality = 75;
                }) },
    };
    for (const Distortion& distortion : distortions) {
        SCOPED_TRACE(distortion.name);
        cv::Matx33d truth;
        const cv::Mat photo
            = drawn_page::Photograph(drawn_page::Paper(Code, distortion.pixelsPerMm),
                distortion.pixelsPerMm, distortion.shot, &truth);
        const FoundPage page = FindPage(photo);
        EXPECT_EQ(page.outcome, PageOutcome::Found);
        if (page.outcome != PageOutcome::Found)
            continue;
        EXPECT_EQ(page.code, Code);
        EXPECT_LT(WorstErrorMm(page.paperToImage, truth), 0.5);
    }
}

// What cannot be graded must say why, so that the user knows what photo to take instead; a
// half page or two pages taken for one would cut answers out of the wrong places.
TEST(PageFinder, TellsWhyNoSheetCanBeGraded)
{
    const cv::Mat sheet = drawn_page::Paper(Code, 10);
    struct Case
    {
        const char* name;
        cv::Mat photo;
        PageOutcome outcome;
    };
    cv::Mat table(2448, 3264, CV_8UC3, cv::Scalar(60, 75, 95));
    cv::circle(table, { 900, 1200 }, 400, cv::Scalar(30, 30, 30), cv::FILLED);
    cv::rectangle(table, cv::Rect(2000, 700, 600, 900), cv::Scalar(120, 90, 40), cv::FILLED);
    cv::Mat twoPages(3000, 4000, CV_8UC3, cv::Scalar(60, 75, 95));
    drawn_page::PlaceOnto(twoPages, sheet, 10,
        With({},
            [](Shot& s) {
                s.centre = { 0.27, 0.5 };
            }),
        nullptr);
    drawn_page::PlaceOnto(twoPages, drawn_page::Paper("NUMORA1:another-sheet", 10), 10,
        With({},
            [](Shot& s) {
                s.centre = { 0.73, 0.5 };
            }),
        nullptr);
    const Case cases[] = {
        { "a table without paper", table, PageOutcome::NoSheet },
        { "a sheet printed before sheets had codes",
            drawn_page::Photograph(drawn_page::Paper("", 10, false), 10, {}, nullptr),
            PageOutcome::NoCode },
        { "a sheet with its corner squares but no code",
            drawn_page::Photograph(drawn_page::Paper("", 10), 10,
                With({}, [](Shot& s) { s.turnDegrees = 177; }), nullptr),
            PageOutcome::NoCode },
        { "the top half",
            drawn_page::Photograph(sheet, 10,
                With({},
                    [](Shot& s) {
                        s.fill = 1.3, s.centre = { 0.5, 0.95 };
                    }),
                nullptr),
            PageOutcome::HalfPage },
        { "the bottom half",
            drawn_page::Photograph(sheet, 10,
                With({},
                    [](Shot& s) {
                        s.fill = 1.3, s.centre = { 0.5, 0.05 };
                    }),
                nullptr),
            PageOutcome::HalfPage },
        { "two sheets", twoPages, PageOutcome::TwoPages },
        { "too dark",
            drawn_page::Photograph(sheet, 10, With({}, [](Shot& s) { s.light = 0.15; }), nullptr),
            PageOutcome::Unclear },
        { "too blurred",
            drawn_page::Photograph(sheet, 10, With({}, [](Shot& s) { s.blurSigma = 6; }), nullptr),
            PageOutcome::Unclear },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindPage(c.photo).outcome, c.outcome);
    }
    EXPECT_EQ(FindPage(cv::Mat()).outcome, PageOutcome::NoSheet);
}

// A cut-out is the paper itself, straightened: the corner square comes out where the paper has
// it, and paper beyond the picture comes out white rather than as whatever the warp left.
TEST(PageFinder, CutsOutPaperStraightened)
{
    cv::Matx33d truth;
    const cv::Mat photo = drawn_page::Photograph(drawn_page::Paper(Code, 10), 10,
        With({}, [](Shot& s) { s.turnDegrees = 150, s.slant = 0.2; }), &truth);
    const FoundPage page = FindPage(photo);
    ASSERT_EQ(page.outcome, PageOutcome::Found);
    using namespace sheet_marks;
    // 2 mm around the top-left square at 8 px/mm: 72 px, the square's 40 in the middle.
    const cv::Mat square
        = CutOutPaper(page, { MarkInset - 2, MarkInset - 2, MarkSize + 4, MarkSize + 4 }, 8);
    ASSERT_EQ(square.size(), cv::Size(72, 72));
    EXPECT_LT(cv::mean(square(cv::Rect(20, 20, 32, 32)))[0], 60);
    EXPECT_GT(cv::mean(square(cv::Rect(0, 0, 72, 12)))[0], 180);
    EXPECT_GT(cv::mean(square(cv::Rect(0, 60, 72, 12)))[0], 180);
    const cv::Mat beyond = CutOutPaper(page, { -400, -400, 20, 20 }, 4);
    EXPECT_EQ(cv::mean(beyond)[0], 255);
}
