// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "drawn_page.h"
#include "worksheet/printed_sheet.h"

#include <opencv2/core.hpp>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// Photos of sheets as the program prints them, filled in by a pupil: the page painted by the
// worksheet painter, answers written into its answer places in handwriting fonts (writers the
// digit reader never saw), some wrong on purpose and some left empty, then photographed with
// drawn_page's camera. What was written where, and whether each problem is right, is kept. The
// same seeds give the same photos. Needs a QGuiApplication, for the painter's fonts.
namespace filled_sheet {

/// A sheet's first page of problems, painted on white A4 paper in grey.
struct PrintedPaper
{
    cv::Mat paper;
    double pixelsPerMm = 12;
    /// The code printed on it; empty when printed without one.
    std::string code;
    /// The sheet rebuilt from its code: its problems and answer places.
    PrintedSheet sheet;
};

/// The built-in design `name`, as --preset reads it.
numora::worksheet::Design Preset(const QString& name);

/// Sheet 1 of `design` with 卷号 `seed`, as printed; `withCode` false for a sheet printed
/// without its code, as older versions of the program printed them.
PrintedPaper Print(const numora::worksheet::Design& design, std::uint64_t seed,
    double pixelsPerMm = 12, bool withCode = true);

/// How a pupil fills a sheet in.
struct Pupil
{
    std::uint64_t seed = 1;
    /// The share of problems answered wrong on purpose, and left empty.
    double wrongShare = 0.15;
    double emptyShare = 0.05;
};

enum class Truth { Right, Wrong, NotInDigits };

struct FilledSheet
{
    PrintedPaper printed;
    /// What was written in each answer place, in the sheet's order; empty where nothing was.
    std::vector<std::string> written;
    /// Each problem, in the sheet's order (a division's remainder is part of its problem).
    struct Problem
    {
        std::size_t section = 0;
        std::size_t index = 0;
        Truth truth = Truth::Wrong;
    };
    std::vector<Problem> problems;
};

/// Writes the answers into the printed paper, in pen or pencil, jittered in size, place, slant
/// and stroke. Throws std::runtime_error when no handwriting font is installed.
FilledSheet FillIn(const PrintedPaper& printed, const Pupil& pupil);

/// A photo as a parent takes one, seeded: turned a little or upside down, slanted, shaded,
/// blurred, noisy, JPEG-compressed, on a `picture` of the size given.
drawn_page::Shot RandomShot(std::uint64_t seed, cv::Size picture = { 2448, 3264 });

/// The paper photographed, in colour.
cv::Mat Photograph(const cv::Mat& paper, double pixelsPerMm, const drawn_page::Shot& shot);

} // namespace filled_sheet
