// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <opencv2/core.hpp>

namespace numora::grading {

/// The side of the square a digit is normalised into; the digit itself fills DigitBox of it.
inline constexpr int DigitSide = 20;
inline constexpr int DigitBox = 16;

/// One written digit (or anything else) as the recognizer sees it: the ink of the crop (CV_8U,
/// 0 where there is none), its slant taken out, scaled to fit DigitBox without changing its shape
/// and centred in a DigitSide square. A crop with no ink gives an empty square.
cv::Mat NormalizeDigit(const cv::Mat& ink);

/// The features of a normalised digit: histograms of stroke directions, and the ink itself at
/// half the resolution. One row of CV_32F.
cv::Mat DigitFeatures(const cv::Mat& normalizedDigit);

/// The length of DigitFeatures' row.
int DigitFeatureCount();

} // namespace numora::grading
