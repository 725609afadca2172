// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <opencv2/core.hpp>

#include <QString>

// Reading a photo or a scan from a file, whatever the file turns out to be.
namespace numora::grading {

enum class PhotoProblem { None, Missing, Folder, Unreadable, NotAnImage };

struct Photo
{
    /// Grey; empty unless problem is None.
    cv::Mat grey;
    /// The photo in colour (BGR) at the grey one's size, when asked for and the file has colour;
    /// empty otherwise.
    cv::Mat colour;
    PhotoProblem problem = PhotoProblem::None;
};

/// The most pixels a photo is decoded at; a larger one is decoded at a half, a quarter or an
/// eighth of its size. A 12-megapixel phone photo of a page, halved, still has about 6 pixels a
/// millimetre of paper, as a 150 dpi scan has: enough for the code, the squares and the
/// handwriting, and a JPEG decoded at half its size takes half the time.
inline constexpr double MostPhotoPixels = 10e6;

/// Reads a photo in grey and, with `inColour`, in colour as well.
Photo ReadPhoto(const QString& path, bool inColour = false);

} // namespace numora::grading
