// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a photo of a filled-in sheet, as the grading tests make them, for a person to look at
// or to grade by hand:
//
//   filled_photo PRESET SEED PHOTO.jpg
//
// sheet 1 of the built-in design PRESET with 卷号 SEED, filled in by a pupil drawn from SEED
// (some answers wrong, some left empty) and photographed as a parent takes a photo.
#include "filled_sheet.h"

#include <opencv2/imgcodecs.hpp>

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "Use: filled_photo PRESET SEED PHOTO.jpg\n");
        return 2;
    }
    try {
        const std::uint64_t seed = std::stoull(argv[2]);
        const filled_sheet::PrintedPaper printed
            = filled_sheet::Print(filled_sheet::Preset(QString::fromUtf8(argv[1])), seed);
        const filled_sheet::FilledSheet filled = filled_sheet::FillIn(printed, { .seed = seed });
        const cv::Mat photo = filled_sheet::Photograph(
            filled.printed.paper, printed.pixelsPerMm, filled_sheet::RandomShot(seed));
        if (!cv::imwrite(argv[3], photo, { cv::IMWRITE_JPEG_QUALITY, 90 })) {
            std::fprintf(stderr, "filled_photo: cannot write %s\n", argv[3]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "filled_photo: %s\n", error.what());
        return 1;
    }
    return 0;
}
