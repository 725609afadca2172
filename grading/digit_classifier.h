// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/ml.hpp>

#include <string>

namespace numora::grading {

/// The recognizer's classes: the digits 0 to 9, then anything else (a stroke fragment, a smudge,
/// a crossed-out attempt).
inline constexpr int NotADigit = 10;
inline constexpr int DigitClassCount = 11;

/// The recognizer's answer for one normalised glyph.
struct DigitScore
{
    int label = NotADigit;
    /// The winning class's output, about -1.7 to 1.7.
    double top = 0;
    /// How far the winner stands above the runner-up.
    double margin = 0;
};

/// A small neural network trained on handwritten digits (grading/tools/train_digits).
class DigitClassifier
{
public:
    /// Throws std::runtime_error when the file cannot be read or is not a digit model.
    static DigitClassifier fromFile(const std::string& path);
    /// The same from the model file's text (YAML, not compressed).
    static DigitClassifier fromText(const std::string& text);

    DigitScore classify(const cv::Mat& normalizedDigit) const;

private:
    explicit DigitClassifier(cv::Ptr<cv::ml::ANN_MLP> network);

    cv::Ptr<cv::ml::ANN_MLP> m_network;
};

} // namespace numora::grading
