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

    const double scale = double(DigitBox) / std::max(crop.cols, crop.rows);
    const int width = std::clamp(int(std::lround(crop.cols * scale)), 1, DigitBox);
    const int height = std::clamp(int(std::lround(crop.rows * scale)), 1, DigitBox);
    cv::Mat fitted;
    cv::resize(
        crop, fitted, cv::Size(width, height), 0, 0, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    fitted.copyTo(
        square(cv::Rect((DigitSide - width) / 2, (DigitSide - height) / 2, width, height)));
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
