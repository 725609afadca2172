// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/digit_classifier.h"

#include "grading/digit_features.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace numora::grading {
namespace {

// Loads a trained OpenCV network from a model file or from its text, and turns one normalised
// glyph into a label with two measures of confidence. Both factories go through ReadNetwork, which
// throws unless the network is trained, takes DigitFeatureCount inputs (324 direction values and
// 100 pixels) and gives DigitClassCount outputs. That check is what lets classify index the
// outputs by label without testing their number again.
cv::Ptr<cv::ml::ANN_MLP> ReadNetwork(const std::string& source, int flags)
{
    cv::Ptr<cv::ml::ANN_MLP> network;
    try {
        cv::FileStorage storage(source, cv::FileStorage::READ | flags);
        if (storage.isOpened()) {
            network = cv::ml::ANN_MLP::create();
            network->read(storage.getFirstTopLevelNode());
        }
    } catch (const cv::Exception&) {
        network.release();
    }
    // A source that did not open or parse leaves the network null. The empty Mat then has a total
    // of 0, so the first test throws before at() or isTrained() is reached.
    const cv::Mat layers = network ? network->getLayerSizes() : cv::Mat();
    if (layers.total() < 2 || layers.at<int>(0) != DigitFeatureCount()
        || layers.at<int>(int(layers.total()) - 1) != DigitClassCount || !network->isTrained())
        throw std::runtime_error("not a handwritten-digit model");
    return network;
}

} // namespace

DigitClassifier::DigitClassifier(cv::Ptr<cv::ml::ANN_MLP> network)
    : m_network(std::move(network))
{ }

DigitClassifier DigitClassifier::fromFile(const std::string& path)
{
    return DigitClassifier(ReadNetwork(path, 0));
}

DigitClassifier DigitClassifier::fromText(const std::string& text)
{
    return DigitClassifier(ReadNetwork(text, cv::FileStorage::MEMORY));
}

DigitScore DigitClassifier::classify(const cv::Mat& normalizedDigit) const
{
    cv::Mat outputs;
    m_network->predict(DigitFeatures(normalizedDigit), outputs);
    const float* values = outputs.ptr<float>(0);
    DigitScore score;
    score.label = 0;
    // The strict comparison keeps the lowest label among equal outputs; the margin is then 0.
    for (int label = 1; label < DigitClassCount; ++label)
        if (values[label] > values[score.label])
            score.label = label;
    double second = -1e9;
    for (int label = 0; label < DigitClassCount; ++label)
        if (label != score.label)
            second = std::max<double>(second, values[label]);
    // Outputs of 1.2 for 7, 0.3 for 1 and less elsewhere give label 7, top 1.2 and margin 0.9.
    score.top = values[score.label];
    score.margin = score.top - second;
    return score;
}

} // namespace numora::grading
