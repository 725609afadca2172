// SPDX-License-Identifier: GPL-3.0-or-later
// Trains the handwritten-digit recognizer from the sheet of 5,000 digits that OpenCV's
// documentation ships (digits.png: 50 rows of 100 digits of 20×20 pixels, 5 rows per digit) and
// from sheets of more writers laid out the same way (render_font_digits: the digits of handwriting
// and school fonts), each digit written again several times with the augmenter's changes, plus
// marks that are not digits.
// Every sample goes through the reader's own steps (ink map, segmentation, normalisation), so
// that the model sees what the reader will show it. The last tenth of each row is held out to
// measure the model. The same seed gives the same model.
//
//   train_digits DIGITS.png MODEL.yml.gz [--sheet MORE.png]... [--seed N] [--copies N]
//                [--hidden N] [--iterations N] [--rate R]

#include "grading/answer_segmenter.h"
#include "grading/digit_classifier.h"
#include "grading/digit_features.h"
#include "grading/ink_map.h"
#include "grading/tools/digit_augmenter.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/ml.hpp>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace numora::grading;

namespace {

constexpr int Cell = 20;
constexpr int HeldOutFrom = 90;

struct Samples
{
    cv::Mat features;
    std::vector<int> labels;
    int skipped = 0;

    void add(const cv::Mat& patch, int label)
    {
        const InkMap map = MakeInkMap(patch);
        const Segmentation segmentation = SegmentAnswer(map);
        const Glyph* only = nullptr;
        int glyphs = 0;
        for (const Glyph& glyph : segmentation.glyphs)
            if (!glyph.point) {
                only = &glyph;
                ++glyphs;
            }
        if (glyphs != 1) {
            ++skipped;
            return;
        }
        features.push_back(DigitFeatures(NormalizeDigit(GlyphInk(map, *only))));
        labels.push_back(label);
    }
};

cv::Mat Targets(const std::vector<int>& labels)
{
    cv::Mat targets(int(labels.size()), DigitClassCount, CV_32F, cv::Scalar(-1));
    for (size_t i = 0; i < labels.size(); ++i)
        targets.at<float>(int(i), labels[i]) = 1;
    return targets;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: train_digits DIGITS.png MODEL.yml.gz [--sheet MORE.png]... [--seed N]"
                     " [--copies N] [--hidden N] [--iterations N] [--rate R]\n";
        return 2;
    }
    std::uint64_t seed = 20261216;
    int copies = 10, hidden = 150, iterations = 40;
    double rate = 0.01;
    std::vector<std::string> sheets { argv[1] };
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (option == "--sheet")
            sheets.push_back(argv[i + 1]);
        else if (option == "--seed")
            seed = std::uint64_t(value);
        else if (option == "--copies")
            copies = int(value);
        else if (option == "--hidden")
            hidden = int(value);
        else if (option == "--iterations")
            iterations = int(value);
        else if (option == "--rate")
            rate = std::strtod(argv[i + 1], nullptr);
        else {
            std::cerr << "train_digits: unknown option " << option << "\n";
            return 2;
        }
    }
    // One thread, so that sums are added in the same order and the model is the same every run.
    cv::setNumThreads(1);
    cv::theRNG().state = seed;
    cv::RNG random(seed);
    DigitAugmenter augmenter(random);

    std::vector<cv::Mat> digits[10];
    std::vector<cv::Mat> heldOut[10];
    for (const std::string& file : sheets) {
        // Ten equal bands of rows, one for each digit.
        const cv::Mat sheet = cv::imread(file, cv::IMREAD_GRAYSCALE);
        if (sheet.empty() || sheet.cols % Cell || sheet.rows % (Cell * 10)) {
            std::cerr << "train_digits: " << file << " is not a sheet of digits\n";
            return 1;
        }
        const int rowsPerDigit = sheet.rows / Cell / 10;
        for (int row = 0; row < sheet.rows / Cell; ++row)
            for (int column = 0; column < sheet.cols / Cell; ++column) {
                const cv::Mat digit
                    = sheet(cv::Rect(column * Cell, row * Cell, Cell, Cell)).clone();
                if (cv::countNonZero(digit) == 0)
                    continue;
                (column < HeldOutFrom ? digits : heldOut)[row / rowsPerDigit].push_back(digit);
            }
    }
    Samples training, validation;
    for (int label = 0; label < 10; ++label)
        for (const cv::Mat& digit : digits[label])
            for (int copy = 0; copy < copies; ++copy)
                training.add(augmenter.writeDigit(digit), label);
    auto anyDigit = [&](std::vector<cv::Mat>* set) -> const cv::Mat& {
        auto& pool = set[random.uniform(0, 10)];
        return pool[random.uniform(0, int(pool.size()))];
    };
    auto anyButOne = [&](std::vector<cv::Mat>* set) -> const cv::Mat& {
        auto& pool = set[(1 + random.uniform(1, 10)) % 10];
        return pool[random.uniform(0, int(pool.size()))];
    };
    const int nonDigits = int(training.labels.size()) / 6;
    for (int i = 0; i < nonDigits; ++i)
        training.add(augmenter.writeNonDigit(anyButOne(digits), anyDigit(digits)), NotADigit);
    for (int label = 0; label < 10; ++label)
        for (const cv::Mat& digit : heldOut[label])
            for (int copy = 0; copy < 4; ++copy)
                validation.add(augmenter.writeDigit(digit), label);
    for (int i = 0; i < 400; ++i)
        validation.add(augmenter.writeNonDigit(anyButOne(heldOut), anyDigit(heldOut)), NotADigit);
    std::cout << "training samples " << training.labels.size() << " (skipped " << training.skipped
              << "), held out " << validation.labels.size() << std::endl;

    auto network = cv::ml::ANN_MLP::create();
    network->setLayerSizes(std::vector<int> { DigitFeatureCount(), hidden, DigitClassCount });
    network->setActivationFunction(cv::ml::ANN_MLP::SIGMOID_SYM);
    // Stochastic gradient descent: a few passes over the samples, each in a shuffled order.
    network->setTrainMethod(cv::ml::ANN_MLP::BACKPROP, rate, 0.1);
    network->setTermCriteria(
        cv::TermCriteria(cv::TermCriteria::MAX_ITER + cv::TermCriteria::EPS, iterations, 1e-6));
    network->train(
        cv::ml::TrainData::create(training.features, cv::ml::ROW_SAMPLE, Targets(training.labels)));
    network->save(argv[2]);

    // How the held-out digits fare, and how many a confidence threshold would refuse.
    const DigitClassifier classifier = DigitClassifier::fromFile(argv[2]);
    cv::Mat outputs;
    network->predict(validation.features, outputs);
    for (double least : { 0.0, 0.3, 0.5, 0.7, 0.9 }) {
        int accepted = 0, wrong = 0;
        for (int i = 0; i < outputs.rows; ++i) {
            const float* values = outputs.ptr<float>(i);
            int best = 0;
            for (int label = 1; label < DigitClassCount; ++label)
                if (values[label] > values[best])
                    best = label;
            float second = -10;
            for (int label = 0; label < DigitClassCount; ++label)
                if (label != best)
                    second = std::max(second, values[label]);
            if (values[best] - second < least)
                continue;
            ++accepted;
            wrong += best != validation.labels[size_t(i)];
        }
        std::cout << "margin >= " << least << ": accepted " << accepted << " of " << outputs.rows
                  << ", wrong " << wrong << std::endl;
    }
    return 0;
}
