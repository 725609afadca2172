// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/ink_map.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace numora::grading {
namespace {

// Below this difference from the paper around it, a mark is taken for noise, shading or JPEG
// ringing rather than writing.
constexpr int SmallestInkContrast = 20;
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
    // It changes slowly, and is found at half the size, four times faster.
    const int side = std::min(gray.rows, gray.cols);
    cv::Mat paper;
    if (side >= 28) {
        cv::Mat half;
        cv::resize(
            gray, half, cv::Size((gray.cols + 1) / 2, (gray.rows + 1) / 2), 0, 0, cv::INTER_AREA);
        const int kernel = std::max(7, side / 6) | 1;
        cv::dilate(
            half, half, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(kernel, kernel)));
        cv::blur(half, half, cv::Size(kernel, kernel));
        cv::resize(half, paper, gray.size(), 0, 0, cv::INTER_LINEAR);
    } else {
        const int kernel = std::max(7, side / 3) | 1;
        cv::dilate(
            gray, paper, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(kernel, kernel)));
        cv::blur(paper, paper, cv::Size(kernel, kernel));
    }
    cv::Mat ink;
    cv::subtract(paper, gray, ink);

    double darkest = 0;
    cv::minMaxLoc(ink, nullptr, &darkest);
    map.ink = ink;
    map.mask = cv::Mat::zeros(ink.size(), CV_8U);
    if (darkest < SmallestInkContrast)
        return map;
    // A pixel is ink when it is dark enough against the paper and against the darkest ink near
    // it: a faint pencil digit beside a black printed box keeps all its strokes, and the grey
    // halo of a dark pen stroke stays out.
    cv::Mat nearDarkest;
    const int reach = std::max(5, side / 4) | 1;
    cv::dilate(
        ink, nearDarkest, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(reach, reach)));
    cv::Mat share;
    cv::multiply(nearDarkest, cv::Scalar::all(InkShareOfDarkest), share);
    map.mask = (ink >= SmallestInkContrast) & (ink >= share);
    return map;
}

} // namespace numora::grading
