// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/ink_map.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>

namespace numora::grading {
namespace {

// Below this difference from the paper around it, a mark is taken for noise, shading or JPEG
// ringing rather than writing.
constexpr int SmallestInkContrast = 30;
// The darkest ink is measured on this many pixels, so that a few noisy pixels do not set it.
constexpr int DarkestInkPixels = 30;
// A pixel is ink from this share of the darkest ink on: faint pencil edges stay in.
constexpr double InkShareOfDarkest = 0.4;

} // namespace

cv::Mat ToGray8(const cv::Mat& image)
{
    cv::Mat gray;
    if (image.channels() == 3)
        cv::cvtColor(image, gray, cv::COLOR_BGR2GRAY);
    else if (image.channels() == 4)
        cv::cvtColor(image, gray, cv::COLOR_BGRA2GRAY);
    else
        gray = image;
    if (gray.depth() == CV_16U)
        gray.convertTo(gray, CV_8U, 1.0 / 257.0);
    else if (gray.depth() == CV_32F || gray.depth() == CV_64F)
        gray.convertTo(gray, CV_8U, 255.0);
    else if (gray.depth() != CV_8U)
        gray.convertTo(gray, CV_8U);
    return gray;
}

InkMap MakeInkMap(const cv::Mat& image)
{
    InkMap map;
    if (image.empty())
        return map;
    cv::Mat gray;
    cv::GaussianBlur(ToGray8(image), gray, cv::Size(3, 3), 0);

    // The paper's own brightness: spreading the bright paper over the strokes, then smoothing,
    // follows shadows and uneven light across the patch.
    const int side = std::min(gray.rows, gray.cols);
    const int kernel = std::max(7, side / 3) | 1;
    cv::Mat paper;
    cv::dilate(gray, paper, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(kernel, kernel)));
    cv::blur(paper, paper, cv::Size(kernel, kernel));
    cv::Mat ink;
    cv::subtract(paper, gray, ink);

    std::array<int, 256> histogram {};
    for (int y = 0; y < ink.rows; ++y) {
        const auto* row = ink.ptr<std::uint8_t>(y);
        for (int x = 0; x < ink.cols; ++x)
            ++histogram[row[x]];
    }
    int darkest = 255;
    for (int count = 0; darkest > 0; --darkest) {
        count += histogram[darkest];
        if (count >= DarkestInkPixels)
            break;
    }
    map.ink = cv::Mat::zeros(ink.size(), CV_8U);
    map.mask = cv::Mat::zeros(ink.size(), CV_8U);
    if (darkest < SmallestInkContrast)
        return map;
    ink.convertTo(map.ink, CV_8U, 255.0 / darkest);
    const double threshold = std::max<double>(SmallestInkContrast, InkShareOfDarkest * darkest) - 1;
    cv::threshold(ink, map.mask, threshold, 255, cv::THRESH_BINARY);
    return map;
}

} // namespace numora::grading
