// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/answer_reader.h"

#include "grading/answer_segmenter.h"
#include "grading/digit_features.h"
#include "grading/ink_map.h"

#include "core/worksheet_limits.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace numora::grading {
namespace {

// How far the recognizer's winning class must stand above the runner-up for a digit to count
// as read. Set from the held-out digits and the handwriting-font answers (README).
constexpr double SureMargin = 1.0;
// A crossed-out attempt must be recognised at least this clearly to be left out.
constexpr double SureCrossedOutMargin = 1.5;
// Digits cut apart must be recognised this much more clearly still.
constexpr double SureCutExtraMargin = 0.3;
// Glyphs at least this wide for their height may be several touching digits.
constexpr double WidestSingleDigit = 0.75;
// Glyphs at least this wide for their height are never one digit.
constexpr double NarrowestMultiDigit = 1.3;
// A part of a split is about this wide for the writing's height, at the least.
constexpr double NarrowestSplitPart = 0.3;
// ... and, for a cut to be trusted, this wide on average.
constexpr double NarrowestSurePart = 0.55;
constexpr int MostSplitParts = 4;
// Marks lower than this share of the writing, other than a decimal point, are not digits.
constexpr double LowestDigit = 0.45;
// Digits of one number stand closer together than this share of the writing's height.
constexpr double FarApart = 0.5;

// The answers have at most as many digits as the largest result.
constexpr int MostDigits = [] {
    int digits = 0;
    for (auto value = worksheet::limits::LargestResult; value > 0; value /= 10)
        ++digits;
    return digits;
}();

cv::Mat ColumnsOf(const cv::Mat& ink, int from, int to)
{
    cv::Mat part = cv::Mat::zeros(ink.size(), CV_8U);
    cv::Mat columns = part.colRange(from, to);
    ink.colRange(from, to).copyTo(columns);
    return part;
}

// Where to cut a glyph into `parts` pieces: at the columns with the least ink near the even
// division, so that touching digits separate at their joint.
std::vector<int> CutColumns(const cv::Mat& mask, int parts)
{
    cv::Mat columns;
    cv::reduce(mask, columns, 0, cv::REDUCE_SUM, CV_32S);
    const double width = mask.cols / double(parts);
    std::vector<int> cuts { 0 };
    for (int i = 1; i < parts; ++i) {
        const double expected = i * width;
        const int reach = std::max(1, int(width * 0.35));
        int best = int(expected);
        double bestCost = 1e18;
        for (int x = std::max(cuts.back() + 1, int(expected) - reach);
             x <= std::min(mask.cols - 1, int(expected) + reach); ++x) {
            const double cost
                = columns.at<int>(0, x) / 255.0 + 0.2 * mask.rows * std::abs(x - expected) / width;
            if (cost < bestCost) {
                bestCost = cost;
                best = x;
            }
        }
        cuts.push_back(best);
    }
    cuts.push_back(mask.cols);
    return cuts;
}

} // namespace

struct AnswerReader::GlyphReading
{
    std::string digits;
    bool sure = false;
    bool crossedOut = false;
};

AnswerReader::AnswerReader(DigitClassifier classifier)
    : m_classifier(std::move(classifier))
{ }

AnswerReader::GlyphReading AnswerReader::readGlyph(
    const InkMap& map, const Glyph& glyph, int writingHeight) const
{
    const cv::Mat ink = GlyphInk(map, glyph);
    const DigitScore whole = m_classifier.classify(NormalizeDigit(ink));
    GlyphReading reading;
    if (whole.label == NotADigit) {
        reading.crossedOut = true;
        reading.sure = whole.margin >= SureCrossedOutMargin;
    } else {
        reading.digits = char('0' + whole.label);
        reading.sure = whole.margin >= SureMargin;
    }
    const double height = std::max(glyph.box.height, writingHeight * 3 / 4);
    const double aspect = glyph.box.width / height;
    if (aspect < WidestSingleDigit)
        return reading;

    // Wide enough to be touching digits: try cutting it, and keep the reading whose least sure
    // digit is surest. A cut is a guess of its own, so it must be clearer still; and when two
    // different readings are both clear, the glyph is doubtful.
    double bestLeast = whole.margin;
    int clearReadings = whole.margin >= SureMargin ? 1 : 0;
    if (aspect >= NarrowestMultiDigit && !reading.crossedOut) {
        // Far too wide for one digit, however sure the recognizer is of it.
        bestLeast = -1e9;
        reading.sure = false;
        clearReadings = 0;
    }
    const int mostParts
        = std::min(MostSplitParts, int(glyph.box.width / (NarrowestSplitPart * height)));
    for (int parts = 2; parts <= mostParts; ++parts) {
        const std::vector<int> cuts = CutColumns(glyph.mask, parts);
        if (!std::is_sorted(cuts.begin(), cuts.end(), std::less_equal<int>()))
            continue;
        std::string digits;
        double least = 1e9;
        for (int i = 0; i < parts && least > -1e9; ++i) {
            const DigitScore score
                = m_classifier.classify(NormalizeDigit(ColumnsOf(ink, cuts[i], cuts[i + 1])));
            if (score.label == NotADigit)
                least = -1e9;
            digits += char('0' + score.label);
            least = std::min(least, score.margin);
        }
        clearReadings += least >= SureMargin;
        if (least > bestLeast) {
            bestLeast = least;
            reading.digits = digits;
            reading.crossedOut = false;
            // A wide single digit (an open 2, a round 0) cut in two may look like two digits:
            // a cut is trusted only where the glyph is clearly as wide as its parts together.
            reading.sure
                = least >= SureMargin + SureCutExtraMargin && aspect >= NarrowestSurePart * parts;
        }
    }
    reading.sure = reading.sure && clearReadings == 1;
    return reading;
}

AnswerReading AnswerReader::read(const cv::Mat& image, int overrun) const
{
    AnswerReading result;
    if (image.empty())
        return result;
    const InkMap map = MakeInkMap(image);
    const Segmentation segmentation = SegmentAnswer(map, overrun);
    if (segmentation.cluttered)
        return result;
    const int height = segmentation.writingHeight;

    struct Part
    {
        GlyphReading reading;
        bool point = false;
        cv::Rect box;
    };
    std::vector<Part> parts;
    bool sure = true;
    for (const Glyph& glyph : segmentation.glyphs) {
        Part part;
        part.box = glyph.box;
        if (glyph.point) {
            part.point = true;
            part.reading.sure = true;
        } else if (glyph.onLine || glyph.box.height < LowestDigit * height) {
            // A stray mark or a piece of a digit: not to be guessed at.
            sure = false;
            continue;
        } else {
            part.reading = readGlyph(map, glyph, height);
        }
        sure = sure && part.reading.sure;
        parts.push_back(std::move(part));
    }

    // A crossed-out attempt counts for nothing when it stands apart at either end, with the
    // answer written again beside it.
    auto crossedApart = [&](size_t index, size_t neighbour) {
        const cv::Rect& a = parts[index].box;
        const cv::Rect& b = parts[neighbour].box;
        const int gap = std::max(a.x, b.x) - std::min(a.br().x, b.br().x);
        return gap * 2 >= height;
    };
    while (parts.size() > 1 && parts.front().reading.crossedOut) {
        sure = sure && crossedApart(0, 1);
        parts.erase(parts.begin());
    }
    while (parts.size() > 1 && parts.back().reading.crossedOut) {
        sure = sure && crossedApart(parts.size() - 1, parts.size() - 2);
        parts.pop_back();
    }

    // Writing that stands far apart from the rest is another attempt (crossed out too lightly
    // to be seen as such) or a second answer, not part of this number.
    for (size_t i = 1; i < parts.size(); ++i)
        sure = sure && parts[i].box.x - parts[i - 1].box.br().x < FarApart * height;

    int digits = 0, points = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (part.reading.crossedOut) {
            // Nothing written beside it, or crossed out in the middle of the answer.
            sure = false;
        } else if (part.point) {
            ++points;
            // A point belongs between digits.
            if (i == 0 || i + 1 == parts.size() || parts[i - 1].point)
                sure = false;
            else
                result.text += '.';
        } else {
            digits += int(part.reading.digits.size());
            result.text += part.reading.digits;
        }
    }
    result.sure = sure && points <= 1 && digits <= MostDigits;
    return result;
}

} // namespace numora::grading
