// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/digit_features.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace numora::grading {
namespace {

constexpr int PixelSide = DigitSide / 2;

// Histograms of stroke directions over the square: 3×3 overlapping blocks of 10×10 pixels, each of
// 2×2 cells of 5 pixels with 9 bins over the half turn. The classic layout of such histograms,
// which the committed model was trained on: blocks column by column, cells within a block column
// by column; each pixel's gradient weighted by a Gaussian over its block and shared between the
// two bins and the up to four cells nearest it; each block normalised, clipped and normalised
// again.
constexpr int BlockSide = 10, BlockStride = 5, CellSide = 5, CellsPerSide = 2, Bins = 9;
constexpr int BlocksPerSide = (DigitSide - BlockSide) / BlockStride + 1;
constexpr int BlockValues = CellsPerSide * CellsPerSide * Bins;
constexpr int DirectionCount = BlocksPerSide * BlocksPerSide * BlockValues;

struct Gradient
{
    float magnitude = 0;
    float angle = 0; // in bins, from 0 up to Bins
};

// Central differences, the border mirrored without repeating the edge pixel.
std::vector<Gradient> Gradients(const cv::Mat& square)
{
    const auto mirrored = [](int i, int size) {
        return i < 0 ? -i : i >= size ? 2 * size - 2 - i : i;
    };
    const auto at = [&](int y, int x) {
        return float(square.at<uchar>(mirrored(y, square.rows), mirrored(x, square.cols)));
    };
    std::vector<Gradient> gradients(std::size_t(square.rows) * square.cols);
    for (int y = 0; y < square.rows; ++y) {
        for (int x = 0; x < square.cols; ++x) {
            const float dx = at(y, x + 1) - at(y, x - 1);
            const float dy = at(y + 1, x) - at(y - 1, x);
            float angle = std::atan2(dy, dx);
            if (angle < 0)
                angle += float(2 * CV_PI);
            Gradient& gradient = gradients[std::size_t(y) * square.cols + x];
            gradient.magnitude = std::sqrt(dx * dx + dy * dy);
            // A direction and its opposite are the same stroke edge.
            gradient.angle = std::fmod(angle * float(Bins / CV_PI), float(Bins));
        }
    }
    return gradients;
}

// How much of a pixel at `offset` in its block goes to each of the two cells along one side:
// linearly less with the distance to the cell's centre, none from a whole cell away.
std::array<float, CellsPerSide> CellShares(int offset)
{
    const float position = (offset + 0.5f) / CellSide - 0.5f;
    std::array<float, CellsPerSide> shares {};
    for (int cell = 0; cell < CellsPerSide; ++cell)
        shares[std::size_t(cell)] = std::max(0.0f, 1.0f - std::abs(position - float(cell)));
    return shares;
}

// Scales the block down by its length (a faint block less than to unit length), clips every value
// at 0.2 and scales the block to unit length.
void NormalizeBlock(float* block)
{
    float sum = 0;
    for (int i = 0; i < BlockValues; ++i)
        sum += block[i] * block[i];
    const float scale = 1.0f / (std::sqrt(sum) + BlockValues * 0.1f);
    sum = 0;
    for (int i = 0; i < BlockValues; ++i) {
        block[i] = std::min(block[i] * scale, 0.2f);
        sum += block[i] * block[i];
    }
    const float again = 1.0f / (std::sqrt(sum) + 1e-3f);
    for (int i = 0; i < BlockValues; ++i)
        block[i] *= again;
}

void DirectionHistograms(const cv::Mat& square, float* out)
{
    const std::vector<Gradient> gradients = Gradients(square);
    // The Gaussian's deviation is a quarter of the block's side, centred on its middle.
    const float sigma = BlockSide / 4.0f;
    std::fill(out, out + DirectionCount, 0.0f);
    for (int blockX = 0; blockX < BlocksPerSide; ++blockX) {
        for (int blockY = 0; blockY < BlocksPerSide; ++blockY) {
            float* block = out + (blockX * BlocksPerSide + blockY) * BlockValues;
            for (int i = 0; i < BlockSide; ++i) {
                for (int j = 0; j < BlockSide; ++j) {
                    const float di = i - BlockSide / 2.0f, dj = j - BlockSide / 2.0f;
                    const float weight = std::exp(-(di * di + dj * dj) / (2 * sigma * sigma));
                    const Gradient& gradient
                        = gradients[std::size_t(blockY * BlockStride + i) * square.cols
                            + std::size_t(blockX * BlockStride + j)];
                    // Shared between the two nearest bins, centred on each bin's middle.
                    const float bin = gradient.angle - 0.5f;
                    const int lower = int(std::floor(bin));
                    const float upperShare = bin - float(lower);
                    const int bins[2] = { (lower + Bins) % Bins, (lower + 1) % Bins };
                    const float amounts[2] = { gradient.magnitude * (1 - upperShare),
                        gradient.magnitude * upperShare };
                    const auto across = CellShares(j), down = CellShares(i);
                    for (int cellX = 0; cellX < CellsPerSide; ++cellX) {
                        for (int cellY = 0; cellY < CellsPerSide; ++cellY) {
                            const float share
                                = weight * across[std::size_t(cellX)] * down[std::size_t(cellY)];
                            float* cell = block + (cellX * CellsPerSide + cellY) * Bins;
                            cell[bins[0]] += amounts[0] * share;
                            cell[bins[1]] += amounts[1] * share;
                        }
                    }
                }
            }
            NormalizeBlock(block);
        }
    }
}

// The stroke width that digits are brought to, in pixels of the double-size square.
constexpr double StrokeWidth = 5.0;

// Thickens thin strokes and thins thick ones towards StrokeWidth. The width is estimated as
// twice the ink's area over its outline's length, which holds for long thin strokes.
void EvenStrokes(cv::Mat& large)
{
    const cv::Mat ink = large > 100;
    const int area = cv::countNonZero(ink);
    if (area == 0)
        return;
    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(ink, outlines, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    double outline = 0;
    for (const auto& points : outlines)
        outline += cv::arcLength(points, true);
    if (outline <= 0)
        return;
    const double width = 2.0 * area / outline;
    const cv::Mat round = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3));
    if (width < StrokeWidth * 0.45)
        cv::dilate(large, large, round, cv::Point(-1, -1), 2);
    else if (width < StrokeWidth * 0.75)
        cv::dilate(large, large, round);
    else if (width > StrokeWidth * 1.5) {
        cv::Mat thinner;
        cv::erode(large, thinner, round);
        // Never so far that a stroke breaks away.
        if (cv::countNonZero(thinner > 100) * 2 > area)
            large = thinner;
    }
}

} // namespace

cv::Mat NormalizeDigit(const cv::Mat& ink)
{
    cv::Mat square = cv::Mat::zeros(DigitSide, DigitSide, CV_8U);
    if (ink.empty())
        return square;
    cv::Rect box = cv::boundingRect(ink);
    if (box.empty())
        return square;
    cv::Mat crop = ink(box);

    // Upright first: a slanted hand and an upright one give the same shapes.
    const cv::Moments moments = cv::moments(crop);
    if (moments.mu02 > 1e-3 && moments.m00 > 0) {
        const double skew = std::clamp(moments.mu11 / moments.mu02, -1.0, 1.0);
        const int pad = int(std::ceil(std::abs(skew) * crop.rows)) + 1;
        cv::Mat padded;
        cv::copyMakeBorder(crop, padded, 0, 0, pad, pad, cv::BORDER_CONSTANT, 0);
        const double centre = moments.m01 / moments.m00;
        const cv::Matx23d shear(1, -skew, skew * centre, 0, 1, 0);
        cv::warpAffine(padded, padded, shear, padded.size(), cv::INTER_LINEAR);
        const cv::Rect upright = cv::boundingRect(padded);
        if (upright.empty())
            return square;
        crop = padded(upright);
    }

    // Fitted at twice the size first, where the strokes are brought to one width: a fine pen,
    // a thick pencil and a bold marker give the same digit.
    const int side = 2 * DigitSide, largeBox = 2 * DigitBox;
    const double scale = double(largeBox) / std::max(crop.cols, crop.rows);
    const int width = std::clamp(int(std::lround(crop.cols * scale)), 1, largeBox);
    const int height = std::clamp(int(std::lround(crop.rows * scale)), 1, largeBox);
    cv::Mat large = cv::Mat::zeros(side, side, CV_8U);
    cv::Mat fitted;
    cv::resize(
        crop, fitted, cv::Size(width, height), 0, 0, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    fitted.copyTo(large(cv::Rect((side - width) / 2, (side - height) / 2, width, height)));
    EvenStrokes(large);
    cv::resize(large, square, square.size(), 0, 0, cv::INTER_AREA);
    return square;
}

cv::Mat DigitFeatures(const cv::Mat& normalizedDigit)
{
    CV_Assert(normalizedDigit.type() == CV_8U && normalizedDigit.rows == DigitSide
        && normalizedDigit.cols == DigitSide);
    cv::Mat pixels;
    cv::resize(normalizedDigit, pixels, cv::Size(PixelSide, PixelSide), 0, 0, cv::INTER_AREA);
    cv::Mat features(1, DigitFeatureCount(), CV_32F);
    DirectionHistograms(normalizedDigit, features.ptr<float>(0));
    float* pixelFeatures = features.ptr<float>(0) + DirectionCount;
    for (int i = 0; i < PixelSide * PixelSide; ++i)
        pixelFeatures[i] = pixels.at<uchar>(i / PixelSide, i % PixelSide) / 255.0f;
    return features;
}

int DigitFeatureCount()
{
    return DirectionCount + PixelSide * PixelSide;
}

} // namespace numora::grading
