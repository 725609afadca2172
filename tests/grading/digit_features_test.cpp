// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/answer_segmenter.h"
#include "grading/digit_features.h"
#include "grading/ink_map.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <string>
#include <vector>

using namespace numora::grading;

namespace {

// The direction histograms the committed model was trained on: OpenCV's HOG descriptor over the
// whole square (blocks of 10, stride 5, cells of 5, 9 bins).
std::vector<float> ReferenceDirections(const cv::Mat& square)
{
    const cv::HOGDescriptor descriptor(
        cv::Size(DigitSide, DigitSide), cv::Size(10, 10), cv::Size(5, 5), cv::Size(5, 5), 9);
    std::vector<float> directions;
    descriptor.compute(square, directions);
    return directions;
}

// The squares the recognizer sees for the digits of a written answer, and the whole writing
// squeezed into the square, so that its strokes reach the square's edges.
std::vector<cv::Mat> Squares(const std::string& file)
{
    const cv::Mat image
        = cv::imread(std::string(NUMORA_GRADING_FIXTURES) + "/" + file, cv::IMREAD_COLOR);
    const InkMap map = MakeInkMap(image);
    std::vector<cv::Mat> squares;
    for (const Glyph& glyph : SegmentAnswer(map).glyphs)
        if (!glyph.point && !glyph.onLine)
            squares.push_back(NormalizeDigit(GlyphInk(map, glyph)));
    cv::Mat squeezed;
    cv::resize(map.ink, squeezed, cv::Size(DigitSide, DigitSide), 0, 0, cv::INTER_AREA);
    squares.push_back(squeezed);
    return squares;
}

} // namespace

// The model keeps working only while the features are the ones it was trained on. OpenCV
// approximates the gradients' angles, which moves a little weight between neighbouring bins.
TEST(DigitFeatures, DirectionsAreOpenCvsHistograms)
{
    std::vector<cv::Mat> squares = { cv::Mat::zeros(DigitSide, DigitSide, CV_8U) };
    for (const char* file : { "00001.png", "00003.png", "00005.png", "00008.png", "00013.png" }) {
        const std::vector<cv::Mat> answer = Squares(file);
        ASSERT_GE(answer.size(), 2u) << file;
        squares.insert(squares.end(), answer.begin(), answer.end());
    }
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const std::vector<float> expected = ReferenceDirections(squares[i]);
        const cv::Mat features = DigitFeatures(squares[i]);
        ASSERT_EQ(features.cols, DigitFeatureCount());
        ASSERT_LT(expected.size(), std::size_t(features.cols));
        for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_NEAR(features.at<float>(0, int(k)), expected[k], 1e-3)
                << "square " << i << ", value " << k;
    }
}
