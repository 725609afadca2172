// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/tools/digit_augmenter.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace numora::grading {

// Makes grey training patches by random changes to a picture of bright ink on black. A digit is
// first reshaped as ink (size, stroke width, turn, slant, then an elastic distortion), may next be
// cut or struck through, and last becomes dark marks on unevenly lit paper. Cuts and strokes have
// to come before that last step, because they find the digit by its bright pixels. All steps draw
// from one generator held by reference, which must outlive this object; adding or moving a draw
// changes the patches that follow.
DigitAugmenter::DigitAugmenter(cv::RNG& random)
    : m_random(random)
{ }

// The parameters are doubles, so a call such as uniform(0, 1) gives a fraction; cv::RNG's own int
// overload would return 0 each time. The upper bound itself is not drawn.
double DigitAugmenter::uniform(double low, double high)
{
    return m_random.uniform(low, high);
}

cv::Mat DigitAugmenter::shape(const cv::Mat& digit)
{
    // Size first, so that the stroke width changes below are in the writing's own pixels.
    const double scale = uniform(1.4, 3.2);
    cv::Mat ink;
    cv::resize(digit, ink, cv::Size(), scale, scale, cv::INTER_CUBIC);
    // The warp below keeps the picture's size and drops whatever leaves it, so the margin has to
    // be there first. A digit 20 pixels high at scale 2 becomes 40 high, gets 24 on each side and
    // ends 88 high.
    const int pad = int(ink.rows * 0.6);
    cv::copyMakeBorder(ink, ink, pad, pad, pad, pad, cv::BORDER_CONSTANT, 0);

    // A quarter of the draws thin the stroke, 55% leave it alone, 13% thicken it with a 3×3
    // element and the top 7% with a 5×5 one, since a true comparison adds 2 to the size.
    const double thickness = uniform(0, 1);
    if (thickness < 0.25)
        cv::erode(ink, ink, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
    else if (thickness > 0.8)
        cv::dilate(ink, ink,
            cv::getStructuringElement(cv::MORPH_ELLIPSE,
                cv::Size(3 + 2 * (thickness > 0.93), 3 + 2 * (thickness > 0.93))));

    // Rotation, slant and a squeeze or stretch about the centre.
    const double angle = uniform(-12, 12) * CV_PI / 180;
    const double slant = uniform(-0.3, 0.3);
    const double sx = uniform(0.8, 1.2);
    const double sy = uniform(0.9, 1.1);
    const cv::Point2d centre(ink.cols / 2.0, ink.rows / 2.0);
    const double c = std::cos(angle), s = std::sin(angle);
    // The rightmost matrix acts first: stretch, then slant, then rotation.
    cv::Matx22d linear
        = cv::Matx22d(c, -s, s, c) * cv::Matx22d(1, slant, 0, 1) * cv::Matx22d(sx, 0, 0, sy);
    // Solves linear * centre + shift = centre, so the middle stays put. Without it the top left
    // corner would be the fixed point and the digit could move out of the picture.
    const cv::Vec2d shift = cv::Vec2d(centre.x, centre.y) - linear * cv::Vec2d(centre.x, centre.y);
    const cv::Matx23d affine(
        linear(0, 0), linear(0, 1), shift[0], linear(1, 0), linear(1, 1), shift[1]);
    cv::warpAffine(ink, ink, affine, ink.size(), cv::INTER_LINEAR);
    return distort(ink);
}

cv::Mat DigitAugmenter::distort(const cv::Mat& ink)
{
    // Elastic distortion: a smooth random displacement field.
    const double sigma = ink.rows * uniform(0.06, 0.12);
    const double strength = ink.rows * uniform(0.0, 0.05);
    cv::Mat dx(ink.size(), CV_32F), dy(ink.size(), CV_32F);
    m_random.fill(dx, cv::RNG::UNIFORM, -1, 1);
    m_random.fill(dy, cv::RNG::UNIFORM, -1, 1);
    cv::GaussianBlur(dx, dx, cv::Size(), sigma);
    cv::GaussianBlur(dy, dy, cv::Size(), sigma);
    // Blurring pulls the noise towards 0, the more so the larger sigma is. Both fields are
    // therefore scaled by their common peak, which makes the largest shift along an axis equal to
    // `strength`, at most 5% of the height.
    double largest = 0;
    for (const cv::Mat* field : { &dx, &dy }) {
        double low, high;
        cv::minMaxLoc(*field, &low, &high);
        largest = std::max({ largest, -low, high });
    }
    const double gain = largest > 0 ? strength / largest : 0;
    cv::Mat mapX(ink.size(), CV_32F), mapY(ink.size(), CV_32F);
    for (int y = 0; y < ink.rows; ++y)
        for (int x = 0; x < ink.cols; ++x) {
            // remap works backwards: these are the coordinates each output pixel is read from.
            // Reads outside the picture give black, which is no ink.
            mapX.at<float>(y, x) = float(x + gain * dx.at<float>(y, x));
            mapY.at<float>(y, x) = float(y + gain * dy.at<float>(y, x));
        }
    cv::Mat distorted;
    cv::remap(ink, distorted, mapX, mapY, cv::INTER_LINEAR);
    return distorted;
}

void DigitAugmenter::strike(cv::Mat& ink, int count)
{
    // Pixels of 60 or less are not counted, so faint soft edges do not widen the box.
    const cv::Rect box = cv::boundingRect(ink > 60);
    if (box.empty())
        return;
    const int thickness = std::max(2, int(std::lround(box.height * uniform(0.06, 0.12))));
    for (int i = 0; i < count; ++i) {
        // Across the digit, mostly level or diagonal, reaching past its edges.
        const double angle = uniform(-0.9, 0.9);
        const cv::Point2d centre(
            box.x + box.width * uniform(0.3, 0.7), box.y + box.height * uniform(0.3, 0.7));
        // This is half the stroke's length: for a box 20 wide and 40 high it is 24 to 32, so the
        // line is 48 to 64 long.
        const double reach = std::max(box.width, box.height) * uniform(0.6, 0.8);
        const cv::Point2d along(std::cos(angle) * reach, std::sin(angle) * reach);
        cv::line(ink, centre - along, centre + along, cv::Scalar(255), thickness, cv::LINE_AA);
    }
}

cv::Mat DigitAugmenter::photograph(const cv::Mat& ink)
{
    // Pencil is lighter and grainy, pen dark and even.
    const bool pencil = uniform(0, 1) < 0.45;
    cv::Mat strength;
    ink.convertTo(strength, CV_32F, 1.0 / 255);
    if (pencil) {
        cv::Mat grain(ink.size(), CV_32F);
        m_random.fill(grain, cv::RNG::UNIFORM, 0.55, 1.0);
        cv::GaussianBlur(grain, grain, cv::Size(3, 3), 0);
        strength = strength.mul(grain);
    }
    const double paper = uniform(150, 250);
    const double contrast = pencil ? uniform(60, 140) : uniform(110, 220);
    cv::Mat gray(ink.size(), CV_32F);
    // Light falling off across the patch.
    const double tiltX = uniform(-0.25, 0.25) * paper / ink.cols;
    const double tiltY = uniform(-0.25, 0.25) * paper / ink.rows;
    // With paper at 200, the strongest tilt changes the light by 50 levels from one side to the
    // other, 25 either way from the middle.
    for (int y = 0; y < ink.rows; ++y)
        for (int x = 0; x < ink.cols; ++x)
            gray.at<float>(y, x) = float(paper + tiltX * (x - ink.cols / 2.0)
                + tiltY * (y - ink.rows / 2.0) - contrast * strength.at<float>(y, x));
    const double blur = uniform(0, 1.3);
    if (blur > 0.3)
        cv::GaussianBlur(gray, gray, cv::Size(), blur);
    cv::Mat noise(ink.size(), CV_32F);
    // Added after the blur, so that the noise stays sharp from pixel to pixel.
    m_random.fill(noise, cv::RNG::NORMAL, 0, uniform(0, 8));
    gray += noise;
    cv::Mat photo;
    // The conversion saturates: paper at 150 less a contrast of 200 gives -50, which becomes 0 and
    // does not wrap round to a light grey.
    gray.convertTo(photo, CV_8U);
    if (uniform(0, 1) < 0.5) {
        std::vector<std::uint8_t> bytes;
        cv::imencode(".jpg", photo, bytes, { cv::IMWRITE_JPEG_QUALITY, int(uniform(60, 95)) });
        photo = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
    }
    return photo;
}

cv::Mat DigitAugmenter::writeDigit(const cv::Mat& digit)
{
    return photograph(shape(digit));
}

// One draw picks the mark: 25% half digits, 25% struck digits, 15% struck pairs, 15% scribbles,
// 10% smudges, 10% stroke fragments. `other` is used only for the pair.
cv::Mat DigitAugmenter::writeNonDigit(const cv::Mat& digit, const cv::Mat& other)
{
    const double kind = uniform(0, 1);
    if (kind < 0.25) {
        // Half a digit, as a wrong cut through touching digits leaves it: not a digit itself.
        cv::Mat ink = shape(digit);
        const cv::Rect box = cv::boundingRect(ink > 60);
        if (box.width > 4) {
            // A box starting at column 30 and 20 wide is cut between columns 37 and 42. colRange
            // shares the pixels of `ink`, so setTo clears that side in place.
            const int cut = box.x + int(box.width * uniform(0.35, 0.65));
            if (uniform(0, 1) < 0.5)
                ink.colRange(cut, ink.cols).setTo(0);
            else
                ink.colRange(0, cut).setTo(0);
        }
        return photograph(ink);
    }
    if (kind < 0.5) {
        cv::Mat ink = shape(digit);
        strike(ink, 1 + int(uniform(0, 3)));
        return photograph(ink);
    }
    if (kind < 0.65) {
        // A crossed-out pair of digits.
        cv::Mat pair;
        // hconcat needs both digits to have the same height and type. Joined before shaping, they
        // share one scale, slant and turn, and the strokes are sized to the pair's box.
        cv::hconcat(digit, other, pair);
        cv::Mat ink = shape(pair);
        strike(ink, 1 + int(uniform(0, 2)));
        return photograph(ink);
    }
    const int side = int(uniform(40, 90));
    // The canvas is twice `side`, while the marks reach about half of `side` from the centre,
    // which leaves room for blur and distortion.
    cv::Mat ink = cv::Mat::zeros(side * 2, side * 2, CV_8U);
    const cv::Point2d centre(side, side);
    const int thickness = std::max(2, int(side * uniform(0.05, 0.12)));
    if (kind < 0.8) {
        // A scribble: a dense zigzag.
        std::vector<cv::Point> points;
        const int turns = 6 + int(uniform(0, 10));
        for (int i = 0; i < turns; ++i)
            points.emplace_back(int(centre.x + uniform(-0.5, 0.5) * side),
                int(centre.y + uniform(-0.4, 0.4) * side));
        cv::polylines(ink, points, false, cv::Scalar(255), thickness, cv::LINE_AA);
    } else if (kind < 0.9) {
        // A smudge.
        cv::ellipse(ink, centre,
            cv::Size(int(side * uniform(0.15, 0.5)), int(side * uniform(0.1, 0.4))),
            uniform(0, 180), 0, 360, cv::Scalar(uniform(120, 255)), cv::FILLED, cv::LINE_AA);
        cv::GaussianBlur(ink, ink, cv::Size(), side * 0.05);
    } else {
        // A curved fragment of a stroke.
        const double start = uniform(0, 360);
        cv::ellipse(ink, centre,
            cv::Size(int(side * uniform(0.2, 0.5)), int(side * uniform(0.2, 0.5))), uniform(0, 180),
            start, start + uniform(70, 160), cv::Scalar(255), thickness, cv::LINE_AA);
    }
    // These marks skip `shape`, as their size, position or angle was already drawn at random
    // above.
    return photograph(distort(ink));
}

} // namespace numora::grading
