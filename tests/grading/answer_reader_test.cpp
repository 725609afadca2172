// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/answer_reader.h"
#include "grading/digit_classifier.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace numora::grading;

namespace {

const AnswerReader& Reader()
{
    static const AnswerReader reader(DigitClassifier::fromFile(NUMORA_DIGIT_MODEL));
    return reader;
}

struct WrittenAnswer
{
    std::string file;
    std::string written;
};

std::vector<WrittenAnswer> Fixtures()
{
    std::vector<WrittenAnswer> answers;
    std::ifstream list(std::string(NUMORA_GRADING_FIXTURES) + "/answers.tsv");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        WrittenAnswer answer;
        std::getline(fields, answer.file, '\t');
        std::getline(fields, answer.written, '\t');
        answers.push_back(answer);
    }
    return answers;
}

cv::Mat Paper(int width, int height)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(225, 232, 236));
}

} // namespace

// Handwriting from fonts the recognizer never saw, in pen and pencil, over printed lines, boxes
// and brackets, some crossed out and written again, blurred and noisy. A wrong reading judged sure
// would mark a wrong answer right (or a right one wrong), so every answer must be read exactly or
// left to the user; and some must be read, or a reader that doubts everything would pass.
TEST(WrittenAnswers, AreReadExactlyOrMarkedUnsure)
{
    const std::vector<WrittenAnswer> answers = Fixtures();
    ASSERT_GE(answers.size(), 20u);
    size_t sure = 0;
    for (const WrittenAnswer& answer : answers) {
        SCOPED_TRACE(answer.file + " written \"" + answer.written + "\"");
        const cv::Mat image = cv::imread(
            std::string(NUMORA_GRADING_FIXTURES) + "/" + answer.file, cv::IMREAD_COLOR);
        ASSERT_FALSE(image.empty());
        const AnswerReading reading = Reader().read(image);
        if (reading.sure) {
            EXPECT_EQ(reading.text, answer.written);
            ++sure;
        }
    }
    // A floor, well below what the reader does on this writing today (README, "Handwriting
    // model"), that a reader doubting everything cannot pass.
    EXPECT_GE(sure * 6, answers.size());
}

// A place left blank reads empty, and surely so: the grader marks it wrong, never "?". Printed
// lines, a box, shading and noise are not writing.
TEST(EmptyPlace, ReadsEmptyAndSure)
{
    cv::Mat blank = Paper(160, 70);
    cv::Mat underlined = Paper(160, 70);
    cv::line(underlined, { 0, 60 }, { 159, 60 }, cv::Scalar(30, 30, 30), 2);
    cv::Mat boxed = Paper(90, 70);
    cv::rectangle(boxed, { 0, 0 }, { 89, 69 }, cv::Scalar(40, 40, 40), 2);
    cv::Mat shaded = Paper(160, 70);
    for (int x = 0; x < shaded.cols; ++x)
        shaded.col(x) -= cv::Scalar::all(x / 2);
    cv::Mat noise(shaded.size(), CV_8UC3);
    cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(5));
    shaded += noise;
    for (const cv::Mat& place : { blank, underlined, boxed, shaded }) {
        const AnswerReading reading = Reader().read(place);
        EXPECT_EQ(reading.text, "");
        EXPECT_TRUE(reading.sure);
    }
}

// A 1 written close to the place's side, where a bracket or a box's side is left out, is not
// dropped to read 145 as 45, surely.
TEST(WrittenAnswers, DigitCloseToTheSideIsNotDropped)
{
    cv::Mat place
        = cv::imread(std::string(NUMORA_GRADING_FIXTURES) + "/00002.png", cv::IMREAD_COLOR);
    ASSERT_FALSE(place.empty());
    cv::line(place, { 4, 26 }, { 5, 60 }, cv::Scalar(80, 80, 80), 3);
    const AnswerReading reading = Reader().read(place);
    if (reading.sure) {
        EXPECT_EQ(reading.text, "145");
    }
}

// Images that hold no answer place at all are not read as an empty answer with confidence.
TEST(NoImage, IsNotSure)
{
    EXPECT_FALSE(Reader().read(cv::Mat()).sure);
}

// A model file that is missing, or is not a digit model, is refused with an exception, not used.
TEST(DigitModel, RefusesWhatIsNotADigitModel)
{
    EXPECT_THROW(DigitClassifier::fromFile(std::string(NUMORA_GRADING_FIXTURES) + "/none.yml"),
        std::runtime_error);
    EXPECT_THROW(DigitClassifier::fromText("%YAML:1.0\n---\nsomething: 1\n"), std::runtime_error);
}

// A line's ends are open: the place is cut out wider than its line, and writing that runs over an
// end is read whole or left to the user, never read surely without its overhanging digit. The "="
// before the line and the dots after it are not writing.
TEST(WrittenAnswers, WritingOverTheLinesEndsIsNotDropped)
{
    constexpr int overrun = 20;
    struct Writing
    {
        const char* digits;
        int x; // where they start, from the image's left side
    };
    struct Case
    {
        const char* read;
        std::vector<Writing> written;
        bool printBeside = false;
    };
    const Case cases[] = {
        { "64", { { "64", overrun - 8 } } }, // across the line's start
        { "16", { { "1", -5 }, { "6", overrun + 6 } } }, // the 1 wholly before the line
        { "73", { { "73", 58 } } }, // across the line's end
        { "5", { { "5", 40 } }, true },
        { "38", { { "38", 30 } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        cv::Mat place = Paper(100 + 2 * overrun, 70);
        cv::line(
            place, { overrun, 62 }, { place.cols - overrun - 1, 62 }, cv::Scalar(30, 30, 30), 2);
        if (c.printBeside) {
            cv::putText(
                place, "=", { 0, 52 }, cv::FONT_HERSHEY_SIMPLEX, 0.8, cv::Scalar::all(20), 2);
            cv::circle(place, { place.cols - 12, 45 }, 2, cv::Scalar::all(20), cv::FILLED);
        }
        for (const Writing& writing : c.written)
            cv::putText(place, writing.digits, { writing.x, 55 }, cv::FONT_HERSHEY_SIMPLEX, 1.6,
                cv::Scalar(60, 60, 60), 4);
        const AnswerReading reading = Reader().read(place, overrun);
        if (reading.sure) {
            EXPECT_EQ(reading.text, c.read);
        }
    }
}
