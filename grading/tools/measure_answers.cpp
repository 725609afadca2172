// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every answer image listed in FOLDER/answers.tsv (file, tab, the answer written; made by
// scripts/make-answer-images) and reports, per number of digits written: how many answers were
// read sure and right, sure and wrong, and not sure. Wrong readings judged sure are listed.
//
//   measure_answers FOLDER [MODEL]

#include "grading/answer_reader.h"
#include "grading/digit_classifier.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

using namespace numora::grading;

namespace {

// Counts how an answer reader fares on a list of labelled images. main takes the list line by
// line, gives each image to the reader and adds the outcome to two tallies, one for that number of
// digits and one for the whole run. The figures are printed only after the last line, so a run
// stopped by an unreadable image gives no totals.
struct Tally
{
    int right = 0;
    int wrong = 0;
    int unsure = 0;

    void print(const std::string& name) const
    {
        const int total = right + wrong + unsure;
        // Unsure readings stay out of the first percentage: 90 right, 2 wrong and 8 unsure print
        // as 97.83% of sure and 8.00% not sure. An empty group prints 0 instead of dividing by
        // zero.
        const int sure = right + wrong;
        std::printf("%-10s %6d answers  sure and right %6.2f%% of sure  not sure %5.2f%%  "
                    "sure and wrong %d\n",
            name.c_str(), total, sure ? 100.0 * right / sure : 0.0,
            total ? 100.0 * unsure / total : 0.0, wrong);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: measure_answers FOLDER [MODEL]\n";
        return 2;
    }
    const std::string folder = argv[1];
    const AnswerReader reader(DigitClassifier::fromFile(argc > 2 ? argv[2] : NUMORA_DIGIT_MODEL));
    std::ifstream list(folder + "/answers.tsv");
    if (!list) {
        std::cerr << "measure_answers: cannot read " << folder << "/answers.tsv\n";
        return 1;
    }
    std::map<int, Tally> byDigits;
    Tally all;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string file, expected;
        std::getline(fields, file, '\t');
        std::getline(fields, expected, '\t');
        const cv::Mat image = cv::imread(folder + "/" + file, cv::IMREAD_UNCHANGED);
        if (image.empty()) {
            std::cerr << "measure_answers: cannot read " << file << "\n";
            return 1;
        }
        const AnswerReading reading = reader.read(image);
        // Only the characters 0 to 9 count, so "12.5" goes into the group of 3 digits.
        const int digits = int(std::count_if(
            expected.begin(), expected.end(), [](char c) { return c >= '0' && c <= '9'; }));
        Tally& tally = byDigits[digits];
        // Sureness is tested first: an unsure reading counts as unsure even if its text is right.
        // A sure one must match character for character, so "07" for "7" is wrong.
        if (!reading.sure) {
            ++tally.unsure;
            ++all.unsure;
        } else if (reading.text == expected) {
            ++tally.right;
            ++all.right;
        } else {
            ++tally.wrong;
            ++all.wrong;
            std::cout << "sure but wrong: " << file << " written " << expected << ", read "
                      << reading.text << "\n";
        }
    }
    for (const auto& [digits, tally] : byDigits)
        tally.print(std::to_string(digits) + " digits");
    all.print("all");
    // Wrong readings do not change the exit status; 1 means an unreadable list or image, 2 a
    // missing argument.
    return 0;
}
