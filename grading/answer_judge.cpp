// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/answer_judge.h"

#include <cstddef>
#include <string_view>

namespace numora::grading {
namespace {

// A number's digits without the zeros that do not change it: "007.50" is "7.5".
std::string_view Plain(std::string_view number)
{
    if (number.find('.') != std::string_view::npos) {
        while (!number.empty() && number.back() == '0')
            number.remove_suffix(1);
        if (!number.empty() && number.back() == '.')
            number.remove_suffix(1);
    }
    while (number.size() > 1 && number.front() == '0' && number[1] != '.')
        number.remove_prefix(1);
    return number;
}

} // namespace

bool SameNumber(const std::string& written, const std::string& expected)
{
    return !written.empty() && !expected.empty() && Plain(written) == Plain(expected);
}

Verdict Judge(const std::vector<std::string>& expected, const std::vector<AnswerReading>& readings)
{
    bool unsure = expected.empty();
    for (std::size_t part = 0; part < expected.size(); ++part) {
        const AnswerReading& reading = readings.at(part);
        if (expected[part].empty() || !reading.sure)
            unsure = true;
        else if (!SameNumber(reading.text, expected[part]))
            return Verdict::Wrong;
    }
    return unsure ? Verdict::Unsure : Verdict::Right;
}

} // namespace numora::grading
