// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace numora::grading {

/// What a look for a printed sheet in a photo or a scan found.
enum class PageOutcome {
    Found,
    /// Nothing like a sheet of paper.
    NoSheet,
    /// Paper without a sheet's code: printed before sheets carried one, or not one of ours.
    NoCode,
    /// A code, but not the four corner squares: part of the page is outside the picture.
    HalfPage,
    /// More than one sheet's code in the picture.
    TwoPages,
    /// A sheet, but its code cannot be read: too blurred or too dark.
    Unclear,
};

/// A printed sheet found in a picture.
struct FoundPage
{
    PageOutcome outcome = PageOutcome::NoSheet;
    /// The text of the sheet's code.
    std::string code;
    /// From paper millimetres (sheet_marks.h) to the picture's pixels.
    cv::Matx33d paperToImage = cv::Matx33d::eye();
    /// The picture in grey, at its own size, for the cut-outs.
    cv::Mat grey;
};

/// Looks for a sheet in a picture of any size, turned any way, in colour or grey.
FoundPage FindPage(const cv::Mat& picture);

/// The rectangle `millimetres` of a found page's paper, straightened, in grey, at `pixelsPerMm`.
/// Paper outside the picture is white.
cv::Mat CutOutPaper(const FoundPage& page, const cv::Rect2d& millimetres, double pixelsPerMm);

} // namespace numora::grading
