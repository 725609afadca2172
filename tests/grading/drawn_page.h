// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <opencv2/core.hpp>

#include <string>

// Sheets drawn for the tests, without the worksheet painters: white A4 paper with the corner
// squares, a code and some print, then photographed: placed on a table, turned, slanted, shaded,
// blurred, noisy, JPEG-compressed.
namespace drawn_page {

/// A4 paper at `pixelsPerMm`, in grey; `code` empty for a sheet printed without one, `marks`
/// false for one without corner squares.
cv::Mat Paper(const std::string& code, double pixelsPerMm, bool marks = true);

struct Shot
{
    /// A phone's photo of 8 MP.
    cv::Size picture { 3264, 2448 };
    /// The paper's height in the picture, as a share of the picture's height.
    double fill = 0.85;
    double turnDegrees = 0;
    /// How much nearer the camera the paper's top is than its bottom: 0 straight above.
    double slant = 0;
    /// The paper's centre, as shares of the picture's size.
    cv::Point2d centre { 0.5, 0.5 };
    /// Darkening from one side to the other, 0 to 1.
    double shadow = 0;
    double blurSigma = 0;
    double noiseSigma = 0;
    /// 0 for none.
    int jpegQuality = 0;
    /// Overall brightness, 1 for a well-lit page.
    double light = 1;
};

/// A photo of `paper` (drawn at `pixelsPerMm`) on a dark table, in colour; `paperToPicture`
/// receives where the paper's millimetres went.
cv::Mat Photograph(
    const cv::Mat& paper, double pixelsPerMm, const Shot& shot, cv::Matx33d* paperToPicture);

/// Puts `paper` onto `picture` as `shot` says, over what is there already.
void PlaceOnto(cv::Mat& picture, const cv::Mat& paper, double pixelsPerMm, const Shot& shot,
    cv::Matx33d* paperToPicture);

/// Blur, noise, light and JPEG as `shot` says.
void Degrade(cv::Mat& picture, const Shot& shot);

} // namespace drawn_page
