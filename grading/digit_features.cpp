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
    const cv::Rect box = cv::boundingRect(ink);
    if (box.empty())
        return square;
    const double scale = double(DigitBox) / std::max(box.width, box.height);
    const int width = std::clamp(int(std::lround(box.width * scale)), 1, DigitBox);
    const int height = std::clamp(int(std::lround(box.height * scale)), 1, DigitBox);
    cv::Mat fitted;
    cv::resize(ink(box), fitted, cv::Size(width, height), 0, 0,
        scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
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
