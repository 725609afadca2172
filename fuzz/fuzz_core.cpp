// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary texts to StrToInt and EvaluateProblem. Either gives its result, or fails with
// one of the core's messages; nothing else may come out, and nothing may crash. Problems written
// from two operands taken from the input must give the exact result.

#include "core/core.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsNotAnIntegerMessage(std::string_view message, std::string_view text)
{
    return message == numora::message::NotAnInteger(text);
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsAnswerText(std::string_view answer, std::string_view separator)
{
    if (answer.empty())
        return false;
    for (std::size_t i = 0; i < answer.size();) {
        if (answer.compare(i, separator.size(), separator) == 0) {
            i += separator.size();
            continue;
        }
        const char c = answer[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == 'E'))
            return false;
        ++i;
    }
    return true;
}

// Writes "a<sign>b=" as the window composes it, negative operands included, and checks its answer
// against 64-bit arithmetic, or against FormatQuotient for a division.
void CheckWrittenProblem(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return;
    std::uint32_t bits[2];
    std::memcpy(bits, data, sizeof bits);
    const auto a = static_cast<std::int32_t>(bits[0]);
    const auto b = static_cast<std::int32_t>(bits[1]);
    const char sign = "+-*/"[data[8] % 4];
    const std::string problem = numora::IntToStr(a) + sign + numora::IntToStr(b) + "=";

    std::string answer;
    if (sign == '/') {
        if (b == 0)
            return;
        Check(numora::EvaluateProblem(problem, answer));
        Check(answer == numora::FormatQuotient(a, b));
        return;
    }
    const std::int64_t x = a;
    const std::int64_t y = b;
    const std::int64_t exact = sign == '+' ? x + y : sign == '-' ? x - y : x * y;
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, exact).ptr;
    Check(numora::EvaluateProblem(problem, answer));
    Check(answer == std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A message is a C string, so a text is taken up to its first NUL, as a text box gives it.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    try {
        const std::int32_t value = numora::StrToInt(text);
        // An accepted decimal text reads back to the same value.
        Check(numora::StrToInt(numora::IntToStr(value)) == value);
    } catch (const numora::Error& error) {
        Check(IsNotAnIntegerMessage(error.what(), text));
    }

    // The first byte picks the separator: the full stop, the comma or a multi-byte one.
    constexpr std::string_view Separators[] = { ".", ",", "٫" };
    const std::string_view separator = Separators[size ? data[0] % 3 : 0];
    std::string destination = "previous";
    try {
        if (numora::EvaluateProblem(text, destination, separator))
            Check(IsAnswerText(destination, separator));
        else
            Check(destination == "previous");
    } catch (const numora::Error& error) {
        const std::string_view message = error.what();
        Check(destination == "previous");
        Check(message == numora::message::FloatDivisionByZero
            || message == numora::message::InvalidFloatOperation
            || (message.size() >= 2 && message.front() == '\''
                && EndsWith(message, "' is not a valid integer value")));
    }

    CheckWrittenProblem(data, size);
    return 0;
}
