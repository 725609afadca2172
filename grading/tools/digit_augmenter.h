// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <opencv2/core.hpp>

namespace numora::grading {

/// Turns a clean digit into one as a pupil might have written and photographed it, and makes
/// marks that are not digits. Every draw comes from the generator handed in, so a seed gives the
/// same training set every time.
class DigitAugmenter
{
public:
    explicit DigitAugmenter(cv::RNG& random);

    /// A grey photo-like patch of paper with the digit on it. `digit`: white ink on black.
    cv::Mat writeDigit(const cv::Mat& digit);
    /// The same for half a digit, a crossed-out digit or pair, a scribble, a smudge or a stroke
    /// fragment. `digit` (never a 1, whose half is still a 1) and `other`: the digits shown.
    cv::Mat writeNonDigit(const cv::Mat& digit, const cv::Mat& other);

private:
    cv::Mat shape(const cv::Mat& digit);
    cv::Mat distort(const cv::Mat& ink);
    void strike(cv::Mat& ink, int count);
    cv::Mat photograph(const cv::Mat& ink);
    double uniform(double low, double high);

    cv::RNG& m_random;
};

} // namespace numora::grading
