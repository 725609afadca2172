// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawn_page.h"

#include "worksheet/sheet_marks.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace drawn_page {
namespace {

// The QR code of the text at one pixel a module, dark 0 and light 255, with a light margin of two
// modules; the lowest error correction, as the sheets print it when their text is long.
cv::Mat CodeModules(const std::string& text)
{
    // Version 0 lets libqrencode take the smallest code that holds the text, and the last argument
    // keeps upper and lower case apart.
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (code == nullptr)
        return {};
    constexpr int Margin = 2;
    // The margin is added on both sides: the smallest QR code, 21 modules wide, gives an image of
    // 25 by 25 pixels.
    cv::Mat modules(code->width + 2 * Margin, code->width + 2 * Margin, CV_8U, cv::Scalar(255));
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of each byte tells dark from light; the higher bits describe the
            // module's role in the code.
            if (code->data[y * code->width + x] & 1)
                modules.at<uchar>(y + Margin, x + Margin) = 0;
        }
    }
    QRcode_free(code);
    return modules;
}

cv::Rect Pixels(const cv::Rect2d& millimetres, double pixelsPerMm)
{
    // Both edges are rounded, not a position and a size, so rectangles that meet in millimetres
    // also meet in pixels. At 6 pixels per mm the rule from 32 to 33.2 mm covers rows 192 to 198,
    // because the second point lies just outside the rectangle.
    return cv::Rect(cv::Point(int(std::lround(millimetres.x * pixelsPerMm)),
                        int(std::lround(millimetres.y * pixelsPerMm))),
        cv::Point(int(std::lround((millimetres.x + millimetres.width) * pixelsPerMm)),
            int(std::lround((millimetres.y + millimetres.height) * pixelsPerMm))));
}

} // namespace

// Everything is laid out in millimetres and scaled when drawn. The code goes on last, so it covers
// any print under its place.
cv::Mat Paper(const std::string& code, double pixelsPerMm, bool marks)
{
    using namespace sheet_marks;
    cv::Mat paper(int(std::lround(PaperHeight * pixelsPerMm)),
        int(std::lround(PaperWidth * pixelsPerMm)), CV_8U, cv::Scalar(255));
    if (marks) {
        for (int corner = 0; corner < 4; ++corner) {
            const cv::Rect2d square(MarkCentreX(corner) - MarkSize / 2,
                MarkCentreY(corner) - MarkSize / 2, MarkSize, MarkSize);
            cv::rectangle(paper, Pixels(square, pixelsPerMm), cv::Scalar(0), cv::FILLED);
        }
    }
    // Print: a title, rows of problems with answer boxes, a heavy rule.
    const double fontScale = pixelsPerMm / 6;
    cv::putText(paper, "Worksheet 2024-3", cv::Point(int(60 * pixelsPerMm), int(25 * pixelsPerMm)),
        cv::FONT_HERSHEY_SIMPLEX, 1.6 * fontScale, cv::Scalar(0), int(3 * fontScale) + 1);
    cv::rectangle(paper, Pixels({ 20, 32, 170, 1.2 }, pixelsPerMm), cv::Scalar(0), cv::FILLED);
    // Baselines run from 45 mm down to 45 + 19 * 11 = 254 mm, and the problems from "12 + 7" to
    // "69 + 9".
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double x = 20 + column * 60;
            const double y = 45 + row * 11;
            cv::putText(paper, std::to_string(12 + row * 3) + " + " + std::to_string(7 + column),
                cv::Point(int(x * pixelsPerMm), int(y * pixelsPerMm)), cv::FONT_HERSHEY_SIMPLEX,
                0.9 * fontScale, cv::Scalar(40), int(2 * fontScale) + 1);
            // The box reaches from 6 mm above the baseline to 2 mm below it. Under 4 pixels per mm
            // the division gives 0, so the line is held at one pixel.
            cv::rectangle(paper, Pixels({ x + 30, y - 6, 18, 8 }, pixelsPerMm), cv::Scalar(60),
                std::max(1, int(pixelsPerMm / 4)));
        }
    }
    if (!code.empty()) {
        // The width used below counts the light margin: 37 modules would take 14.8 mm and are
        // raised to 15, while 41 take 16.4 mm.
        const cv::Mat modules = CodeModules(code);
        // As the sheets print it: modules of 0.4 mm, 15 mm at the least, beside the
        // bottom-right square.
        const double side = std::max(15.0, 0.4 * modules.cols);
        const double right = MarkCentreX(2) - MarkSize / 2 - 3;
        const double bottom = MarkCentreY(2) + MarkSize / 2;
        const cv::Rect place = Pixels({ right - side, bottom - side, side, side }, pixelsPerMm);
        cv::Mat scaled;
        // Nearest-neighbour scaling keeps modules purely black or white, though their widths may
        // differ by a pixel: 25 modules over 90 pixels are 3 or 4 pixels each.
        cv::resize(modules, scaled, place.size(), 0, 0, cv::INTER_NEAREST);
        // The target is a view into the paper, of the same size and type, so the copy writes the
        // paper's own pixels.
        scaled.copyTo(paper(place));
    }
    return paper;
}

void PlaceOnto(cv::Mat& picture, const cv::Mat& paper, double pixelsPerMm, const Shot& shot,
    cv::Matx33d* paperToPicture)
{
    using namespace sheet_marks;
    const double height = shot.fill * picture.rows;
    const double width = height * PaperWidth / PaperHeight;
    // Picture rows grow downwards, so a positive angle turns the paper clockwise.
    const double turn = shot.turnDegrees * CV_PI / 180;
    const cv::Point2d centre(shot.centre.x * picture.cols, shot.centre.y * picture.rows);
    // The paper's corners before turning, the top one nearer the camera and so wider.
    const double top = 1 + shot.slant / 2;
    const double bottom = 1 - shot.slant / 2;
    // Clockwise from the top left, in the same order as `onPaper`: the transform pairs the points
    // by index. A slant of 0.1 makes the top 1.05 and the bottom 0.95 times the width.
    const cv::Point2d corners[4]
        = { { -width / 2 * top, -height / 2 }, { width / 2 * top, -height / 2 },
              { width / 2 * bottom, height / 2 }, { -width / 2 * bottom, height / 2 } };
    std::vector<cv::Point2f> onPicture;
    for (const cv::Point2d& corner : corners)
        onPicture.push_back(
            cv::Point2f(float(centre.x + corner.x * std::cos(turn) - corner.y * std::sin(turn)),
                float(centre.y + corner.x * std::sin(turn) + corner.y * std::cos(turn))));
    const std::vector<cv::Point2f> onPaper = { { 0, 0 }, { float(PaperWidth), 0 },
        { float(PaperWidth), float(PaperHeight) }, { 0, float(PaperHeight) } };
    const cv::Matx33d millimetresToPicture(cv::getPerspectiveTransform(onPaper, onPicture));
    if (paperToPicture)
        *paperToPicture = millimetresToPicture;
    // The paper image's pixel centres stand at (i + 0.5) / pixelsPerMm millimetres.
    const cv::Matx33d pixelsToMillimetres(
        1 / pixelsPerMm, 0, 0.5 / pixelsPerMm, 0, 1 / pixelsPerMm, 0.5 / pixelsPerMm, 0, 0, 1);
    // The picture has three channels, and the warp can keep what is already there only if the
    // source has the same type.
    cv::Mat colour;
    cv::cvtColor(paper, colour, cv::COLOR_GRAY2BGR);
    // The right-hand matrix applies first: paper pixel to millimetres, then to the picture. The
    // transparent border leaves picture pixels outside the paper as they were.
    cv::warpPerspective(colour, picture, cv::Mat(millimetresToPicture * pixelsToMillimetres),
        picture.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
}

// The order matters: blurring after the noise would smooth it away, and JPEG comes last so that it
// compresses all the rest. A default `Shot` skips every step.
void Degrade(cv::Mat& picture, const Shot& shot)
{
    if (shot.shadow > 0 || shot.light != 1) {
        cv::Mat light(picture.size(), CV_32FC3);
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.cols; ++x) {
                // The shadow is deepest at the left edge and gone by the middle: with 0.35 the
                // factor is 0.65 at x = 0, 0.825 at a quarter of the width and 1 from half on.
                const float share = float(
                    shot.light * (1 - shot.shadow * std::max(0.0, 1.0 - 2.0 * x / picture.cols)));
                light.at<cv::Vec3f>(y, x) = cv::Vec3f(share, share, share);
            }
        cv::Mat lit;
        picture.convertTo(lit, CV_32FC3);
        lit = lit.mul(light);
        lit.convertTo(picture, CV_8UC3);
    }
    if (shot.blurSigma > 0)
        cv::GaussianBlur(picture, picture, cv::Size(), shot.blurSigma);
    if (shot.noiseSigma > 0) {
        // Signed values, since half the noise is negative; the conversion back limits the sum to 0
        // to 255.
        cv::Mat noise(picture.size(), CV_16SC3);
        // The fixed seed gives the same noise on each run for pictures of the same size.
        cv::RNG random(7);
        random.fill(noise, cv::RNG::NORMAL, 0, shot.noiseSigma);
        cv::Mat noisy;
        picture.convertTo(noisy, CV_16SC3);
        noisy += noise;
        noisy.convertTo(picture, CV_8UC3);
    }
    if (shot.jpegQuality > 0) {
        std::vector<uchar> bytes;
        cv::imencode(".jpg", picture, bytes, { cv::IMWRITE_JPEG_QUALITY, shot.jpegQuality });
        picture = cv::imdecode(bytes, cv::IMREAD_COLOR);
    }
}

cv::Mat Photograph(
    const cv::Mat& paper, double pixelsPerMm, const Shot& shot, cv::Matx33d* paperToPicture)
{
    // The table colour fills the picture first, so whatever the paper leaves uncovered is table,
    // and it is degraded together with the paper.
    cv::Mat picture(shot.picture, CV_8UC3, cv::Scalar(60, 75, 95));
    PlaceOnto(picture, paper, pixelsPerMm, shot, paperToPicture);
    Degrade(picture, shot);
    return picture;
}

} // namespace drawn_page
