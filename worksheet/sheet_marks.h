// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a printed sheet of problems carries for a photo or a scan of it to be graded: a solid
// square near each corner of the paper, to find and straighten the page, and a QR code holding
// the sheet's code (printed_sheet.h), nearest the bottom-right square, which tells the page's way
// up. Answer pages carry neither. Every length is in millimetres on A4 portrait paper, from its
// top-left corner.
namespace sheet_marks {

inline constexpr double PaperWidth = 210;
inline constexpr double PaperHeight = 297;
/// A corner square's side.
inline constexpr double MarkSize = 5;
/// From the paper's edges to a corner square's outer edges: inside what printers print.
inline constexpr double MarkInset = 7;

/// The centre of corner square `corner`: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
constexpr double MarkCentreX(int corner)
{
    return corner == 0 || corner == 3 ? MarkInset + MarkSize / 2
                                      : PaperWidth - MarkInset - MarkSize / 2;
}
constexpr double MarkCentreY(int corner)
{
    return corner < 2 ? MarkInset + MarkSize / 2 : PaperHeight - MarkInset - MarkSize / 2;
}

} // namespace sheet_marks
