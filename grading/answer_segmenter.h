// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/ink_map.h"

#include <opencv2/core.hpp>

#include <vector>

namespace numora::grading {

/// A mark written in an answer place: the strokes of one digit, several touching digits, a
/// decimal point or something else.
struct Glyph
{
    /// Where it lies in the place's image.
    cv::Rect box;
    /// CV_8U of the box's size: 255 on the glyph's own ink, 0 elsewhere (also on other glyphs').
    cv::Mat mask;
    /// Small and low beside the writing: a decimal point.
    bool point = false;
    /// Not to be read, though it may be writing: small and touching a printed line that was
    /// taken out (what is left of a stroke or a point written on the line, which cannot be told
    /// apart); tall and narrow just inside a printed side, where a box's side or a bracket would
    /// be, or wholly beyond an open end, but as tall as the writing beside it and level with it;
    /// or running beyond the cut.
    bool onLine = false;
};

/// The glyphs of an answer place, left to right.
struct Segmentation
{
    std::vector<Glyph> glyphs;
    /// The height of the tallest glyph: the writing's size.
    int writingHeight = 0;
    /// More separate marks than any answer has: noise, shading or a drawing.
    bool cluttered = false;
};

/// Splits the writing of one answer place into glyphs. Printed long lines (the underline, a box's
/// edges) and specks are left out. With `overrun` 0 the place's sides are printed and cut through
/// at the map's sides, and marks at them (bracket ends) are left out too; with `overrun` > 0 its
/// ends are open and the map reaches that many pixels beyond each: marks wholly beyond them are
/// the print beside the place, and writing that runs over them is taken whole.
Segmentation SegmentAnswer(const InkMap& map, int overrun = 0);

/// The ink of the glyph alone, cut to its box, its darkest made 255.
cv::Mat GlyphInk(const InkMap& map, const Glyph& glyph);

} // namespace numora::grading
