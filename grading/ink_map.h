// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <opencv2/core.hpp>

namespace numora::grading {

/// The ink of a photographed or scanned patch of paper, with uneven light taken out.
struct InkMap
{
    /// CV_8U: how much darker than the paper around it each pixel is.
    cv::Mat ink;
    /// CV_8U, 255 where the ink is dark enough to be writing or print.
    cv::Mat mask;
};

/// Grey, colour (BGR or BGRA) or 16-bit images are accepted; an empty image gives an empty map.
InkMap MakeInkMap(const cv::Mat& image);

/// The image as 8-bit grey.
cv::Mat ToGray8(const cv::Mat& image);

} // namespace numora::grading
