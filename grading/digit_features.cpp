// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/digit_features.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace numora::grading {
namespace {

constexpr int PixelSide = DigitSide / 2;

const cv::HOGDescriptor& Directions()
{
    // 3×3 overlapping blocks of 2×2 cells of 5 pixels, 9 direction bins each.
    static const cv::HOGDescriptor descriptor(
        cv::Size(DigitSide, DigitSide), cv::Size(10, 10), cv::Size(5, 5), cv::Size(5, 5), 9);
    return descriptor;
}

// The stroke width that digits are brought to, in pixels of the double-size square.
constexpr double StrokeWidth = 5.0;

// Thickens thin strokes and thins thick ones towards StrokeWidth. The width is estimated as
// twice the ink's area over its outline's length, which holds for long thin strokes.
void EvenStrokes(cv::Mat& large)
{
    const cv::Mat ink = large > 100;
    const int area = cv::countNonZero(ink);
    if (area == 0)
        return;
    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(ink, outlines, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    double outline = 0;
    for (const auto& points : outlines)
        outline += cv::arcLength(points, true);
    if (outline <= 0)
        return;
    const double width = 2.0 * area / outline;
    const cv::Mat round = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3));
    if (width < StrokeWidth * 0.45)
        cv::dilate(large, large, round, cv::Point(-1, -1), 2);
    else if (width < StrokeWidth * 0.75)
        cv::dilate(large, large, round);
    else if (width > StrokeWidth * 1.5) {
        cv::Mat thinner;
        cv::erode(large, thinner, round);
        // Never so far that a stroke breaks away.
        if (cv::countNonZero(thinner > 100) * 2 > area)
            large = thinner;
    }
}

} // namespace

cv::Mat NormalizeDigit(const cv::Mat& ink)
{
    cv::Mat square = cv::Mat::zeros(DigitSide, DigitSide, CV_8U);
    if (ink.empty())
        return square;
    cv::Rect box = cv::boundingRect(ink);
    if (box.empty())
        return square;
    cv::Mat crop = ink(box);

    // Upright first: a slanted hand and an upright one give the same shapes.
    const cv::Moments moments = cv::moments(crop);
    if (moments.mu02 > 1e-3 && moments.m00 > 0) {
        const double skew = std::clamp(moments.mu11 / moments.mu02, -1.0, 1.0);
        const int pad = int(std::ceil(std::abs(skew) * crop.rows)) + 1;
        cv::Mat padded;
        cv::copyMakeBorder(crop, padded, 0, 0, pad, pad, cv::BORDER_CONSTANT, 0);
        const double centre = moments.m01 / moments.m00;
        const cv::Matx23d shear(1, -skew, skew * centre, 0, 1, 0);
        cv::warpAffine(padded, padded, shear, padded.size(), cv::INTER_LINEAR);
        const cv::Rect upright = cv::boundingRect(padded);
        if (upright.empty())
            return square;
        crop = padded(upright);
    }

    // Fitted at twice the size first, where the strokes are brought to one width: a fine pen,
    // a thick pencil and a bold marker give the same digit.
    const int side = 2 * DigitSide, largeBox = 2 * DigitBox;
    const double scale = double(largeBox) / std::max(crop.cols, crop.rows);
    const int width = std::clamp(int(std::lround(crop.cols * scale)), 1, largeBox);
    const int height = std::clamp(int(std::lround(crop.rows * scale)), 1, largeBox);
    cv::Mat large = cv::Mat::zeros(side, side, CV_8U);
    cv::Mat fitted;
    cv::resize(
        crop, fitted, cv::Size(width, height), 0, 0, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    fitted.copyTo(large(cv::Rect((side - width) / 2, (side - height) / 2, width, height)));
    EvenStrokes(large);
    cv::resize(large, square, square.size(), 0, 0, cv::INTER_AREA);
    return square;
}

cv::Mat DigitFeatures(const cv::Mat& normalizedDigit)
{
    std::vector<float> directions;
    Directions().compute(normalizedDigit, directions);
    cv::Mat pixels;
    cv::resize(normalizedDigit, pixels, cv::Size(PixelSide, PixelSide), 0, 0, cv::INTER_AREA);
    cv::Mat features(1, DigitFeatureCount(), CV_32F);
    std::copy(directions.begin(), directions.end(), features.ptr<float>(0));
    float* pixelFeatures = features.ptr<float>(0) + directions.size();
    for (int i = 0; i < PixelSide * PixelSide; ++i)
        pixelFeatures[i] = pixels.data[i] / 255.0f;
    return features;
}

int DigitFeatureCount()
{
    return int(Directions().getDescriptorSize()) + PixelSide * PixelSide;
}

} // namespace numora::grading
