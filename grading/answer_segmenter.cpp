// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/answer_segmenter.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <numeric>

namespace numora::grading {
namespace {

// More marks than this in one place is not an answer.
constexpr int MostComponents = 60;

// The runs of set pixels along each row that hold `length` of them side by side: an opening with
// a row of `length` pixels, whose window may reach beyond the image's sides, in one pass.
cv::Mat RunsAtLeast(const cv::Mat& mask, int length)
{
    cv::Mat runs = cv::Mat::zeros(mask.size(), CV_8U);
    for (int y = 0; y < mask.rows; ++y) {
        const uchar* row = mask.ptr<uchar>(y);
        uchar* kept = runs.ptr<uchar>(y);
        for (int x = 0; x < mask.cols;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.cols && row[x])
                ++x;
            // The window's anchor is its middle pixel, which stays inside the image.
            const bool fromSide = start == 0, toSide = x == mask.cols;
            const int needed = fromSide && toSide ? 0
                : fromSide                        ? length - length / 2
                : toSide                          ? length / 2 + 1
                                                  : length;
            if (x - start >= needed)
                std::fill(kept + start, kept + x, uchar(255));
        }
    }
    return runs;
}

// Removes horizontal runs longer than any digit's stroke: the printed underline or a box's top
// and bottom, slightly tilted too, in a place `width` wide.
// Returns where they were.
cv::Mat RemoveLongLines(cv::Mat& mask, int width)
{
    const int length = std::min(std::max(mask.rows, width / 2), width * 9 / 10);
    if (length < 15)
        return cv::Mat::zeros(mask.size(), CV_8U);
    cv::Mat widened;
    cv::dilate(mask, widened, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, 3)));
    cv::Mat lines = RunsAtLeast(widened, length);
    cv::dilate(lines, lines, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    mask.setTo(0, lines);
    return lines;
}

// A mark at the top or bottom edge of the crop and lying within a band along it: what is left
// of the printed line or rule, or the print of the problem above or below.
bool AtEnd(const cv::Rect& box, cv::Size size)
{
    const int near = std::max(3, size.height * 6 / 100);
    const int endBand = std::max(3, size.height * 20 / 100);
    if (box.y <= near && box.br().y <= endBand)
        return true;
    return box.br().y >= size.height - near && box.y >= size.height - endBand;
}

// A mark at a side of the place (touching it, or a box's side just inside it) and lying within
// a band along it: a bracket or a box's side, not writing. The place spans [left, right).
bool AtSide(const cv::Rect& box, int left, int right, int height)
{
    const int near = std::max(3, height * 6 / 100);
    const int sideBand = std::max(3, height * 35 / 100);
    if (box.x <= left + near && box.br().x <= left + sideBand)
        return true;
    return box.br().x >= right - near && box.x >= right - sideBand;
}

// A straight upright stroke as tall as the place: a box's side.
bool BoxSide(const cv::Rect& box, int height)
{
    return box.height * 10 >= height * 8 && box.width * 4 < box.height;
}

int FindRoot(std::vector<int>& parents, int i)
{
    while (parents[i] != i)
        i = parents[i] = parents[parents[i]];
    return i;
}

} // namespace

Segmentation SegmentAnswer(const InkMap& map, int overrun)
{
    Segmentation result;
    if (map.mask.empty())
        return result;
    cv::Mat mask = map.mask.clone();
    const cv::Mat lines = RemoveLongLines(mask, mask.cols - 2 * overrun);

    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const double speck = std::max(4.0, 0.0016 * mask.rows * mask.rows);
    const int placeLeft = overrun, placeRight = mask.cols - overrun;
    std::vector<int> kept;
    // Marks left out that may yet be writing, when they are as tall as the writing and level with
    // it: tall narrow ones just inside a printed side, cut by neither the side nor the place's
    // height (a box's side spans the place, a bracket's end is cut by its edge, but a 1 written
    // close to the side is neither), and ones wholly beyond an open end (a digit written before
    // the line, which the "=" before it is not).
    std::vector<int> mayBeWriting;
    // Marks that reach into an open place from beyond the cut: writing running far over the end,
    // which cannot be read whole.
    std::vector<int> cutOff;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT),
            stats.at<int>(label, cv::CC_STAT_TOP), stats.at<int>(label, cv::CC_STAT_WIDTH),
            stats.at<int>(label, cv::CC_STAT_HEIGHT));
        if (stats.at<int>(label, cv::CC_STAT_AREA) < speck || AtEnd(box, mask.size()))
            continue;
        const bool touchesSide = box.x == 0 || box.br().x >= mask.cols;
        if (overrun > 0) {
            const int inside = std::min(box.br().x, placeRight) - std::max(box.x, placeLeft);
            // Mostly beyond the end and low: the print beside the place, a little out of line.
            const bool printBeside = inside * 2 < box.width && box.height * 10 < mask.rows * 3;
            if (inside <= 0 || printBeside) {
                if (!touchesSide && !printBeside)
                    mayBeWriting.push_back(label);
            } else if (touchesSide) {
                cutOff.push_back(label);
            } else if (!BoxSide(box, mask.rows) || !AtSide(box, placeLeft, placeRight, mask.rows)) {
                kept.push_back(label);
            }
        } else if (!AtSide(box, 0, mask.cols, mask.rows)) {
            kept.push_back(label);
        } else if (!touchesSide && box.height * 10 < mask.rows * 8 && box.height > 2 * box.width) {
            mayBeWriting.push_back(label);
        }
    }
    if (int(kept.size()) > MostComponents) {
        result.cluttered = true;
        return result;
    }

    // Strokes one above the other belong to one glyph (the bar of a 5, a pencil line broken in
    // two); strokes side by side are separate glyphs.
    auto boxOf = [&](int label) {
        return cv::Rect(stats.at<int>(label, cv::CC_STAT_LEFT),
            stats.at<int>(label, cv::CC_STAT_TOP), stats.at<int>(label, cv::CC_STAT_WIDTH),
            stats.at<int>(label, cv::CC_STAT_HEIGHT));
    };
    std::vector<int> parents(kept.size());
    std::iota(parents.begin(), parents.end(), 0);
    for (size_t i = 0; i < kept.size(); ++i)
        for (size_t j = i + 1; j < kept.size(); ++j) {
            const cv::Rect a = boxOf(kept[i]), b = boxOf(kept[j]);
            const int overlap = std::min(a.br().x, b.br().x) - std::max(a.x, b.x);
            // A short stroke (a 7's or 5's bar) joins more readily than two full-height ones,
            // which may be slanted digits side by side.
            const bool shortStroke
                = std::min(a.height, b.height) * 2 < std::max(a.height, b.height);
            if (overlap * 10 >= (shortStroke ? 3 : 6) * std::min(a.width, b.width))
                parents[FindRoot(parents, int(i))] = FindRoot(parents, int(j));
        }
    std::vector<std::vector<int>> groups(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        groups[FindRoot(parents, int(i))].push_back(kept[i]);

    for (const auto& members : groups) {
        if (members.empty())
            continue;
        cv::Rect box = boxOf(members.front());
        for (int label : members)
            box |= boxOf(label);
        Glyph glyph;
        glyph.box = box;
        glyph.mask = cv::Mat::zeros(box.size(), CV_8U);
        for (int label : members)
            glyph.mask.setTo(255, labels(box) == label);
        result.glyphs.push_back(std::move(glyph));
        result.writingHeight = std::max(result.writingHeight, box.height);
    }
    // One as tall as the writing beside it, level with it, may be a digit: it is kept, as a mark
    // that cannot be read, rather than dropped to leave a shorter number read surely.
    const auto keepUnreadable = [&](int label) {
        Glyph glyph;
        glyph.box = boxOf(label);
        glyph.mask = cv::Mat(labels(glyph.box) == label);
        glyph.onLine = true;
        result.glyphs.push_back(std::move(glyph));
    };
    if (!result.glyphs.empty())
        for (int label : mayBeWriting) {
            const cv::Rect box = boxOf(label);
            const bool level
                = std::any_of(result.glyphs.begin(), result.glyphs.end(), [&](const Glyph& glyph) {
                      const int shared
                          = std::min(box.br().y, glyph.box.br().y) - std::max(box.y, glyph.box.y);
                      return shared * 10 >= glyph.box.height * 6;
                  });
            if (level && box.height * 10 >= result.writingHeight * 6
                && box.height * 10 <= result.writingHeight * 13)
                keepUnreadable(label);
        }
    for (int label : cutOff)
        keepUnreadable(label);
    std::sort(result.glyphs.begin(), result.glyphs.end(),
        [](const Glyph& a, const Glyph& b) { return a.box.x < b.box.x; });

    // A decimal point sits low, beside glyphs of full height.
    const int height = result.writingHeight;
    int top = mask.rows, bottom = 0;
    for (const Glyph& glyph : result.glyphs)
        if (glyph.box.height * 10 >= height * 6) {
            top = std::min(top, glyph.box.y);
            bottom = std::max(bottom, glyph.box.br().y);
        }
    for (Glyph& glyph : result.glyphs) {
        const double centre = glyph.box.y + glyph.box.height / 2.0;
        const bool small = glyph.box.height * 10 <= height * 3;
        const cv::Rect around
            = (glyph.box + cv::Size(4, 4) - cv::Point(2, 2)) & cv::Rect({}, mask.size());
        glyph.onLine = glyph.onLine || (small && cv::countNonZero(lines(around)) > 0);
        glyph.point = small && !glyph.onLine && glyph.box.width * 100 <= height * 35
            && centre >= top + 0.55 * (bottom - top) && glyph.box.y <= bottom + 0.1 * height;
    }
    return result;
}

cv::Mat GlyphInk(const InkMap& map, const Glyph& glyph)
{
    cv::Mat ink = cv::Mat::zeros(glyph.box.size(), CV_8U);
    map.ink(glyph.box).copyTo(ink, glyph.mask);
    // Pencil and pen, dim and bright photos alike: the glyph's darkest ink becomes 255.
    double darkest = 0;
    cv::minMaxLoc(ink, nullptr, &darkest);
    if (darkest > 0)
        ink.convertTo(ink, CV_8U, 255.0 / darkest);
    return ink;
}

} // namespace numora::grading
