// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/evaluate_problem.h"

#include "core/error.h"
#include "core/quotient.h"
#include "core/str_to_int.h"

#include <charconv>
#include <optional>

namespace numora {

namespace {

constexpr std::string_view Signs = "+-*/";

// Writes the quotient into `out`, replacing its text; a zero divisor throws before `out` is
// touched, as the floating-point division would fail.
void WriteQuotient(
    std::string& out, std::int32_t dividend, std::int32_t divisor, std::string_view separator)
{
    if (divisor == 0)
        throw Error(dividend == 0 ? message::InvalidFloatOperation : message::FloatDivisionByZero);
    out.clear();
    if (dividend == 0) {
        out += '0';
        return;
    }
    // Magnitudes in unsigned arithmetic: |-2147483648| is 2^31.
    const auto magnitude = [](std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return v < 0 ? 0u - u : u;
    };
    const detail::QuotientDigits q
        = detail::QuotientTo15Digits(magnitude(dividend), magnitude(divisor));

    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, q.digits).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    const int count = q.digitCount;
    const int e = q.exponent;

    if ((dividend < 0) != (divisor < 0))
        out += '-';
    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            if (count <= e) {
                out += text;
                out.append(static_cast<std::size_t>(e - count), '0');
            } else {
                out += text.substr(0, static_cast<std::size_t>(e));
                out += separator;
                out += text.substr(static_cast<std::size_t>(e));
            }
        } else {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-e), '0');
            out += text;
        }
    } else {
        out += text[0];
        if (count > 1) {
            out += separator;
            out += text.substr(1);
        }
        out += 'E';
        out += IntToStr(e - 1);
    }
}

struct Operation
{
    char sign = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

// Writes the answer of `operation` into `out`. Sums, differences and products of two 32-bit
// operands always fit in 64 bits, so they are exact.
bool Evaluate(const Operation& operation, std::string& out, std::string_view separator)
{
    const std::int64_t a = operation.a;
    const std::int64_t b = operation.b;
    std::int64_t result = 0;
    switch (operation.sign) {
    case '+':
        result = a + b;
        break;
    case '-':
        result = a - b;
        break;
    case '*':
        result = a * b;
        break;
    default:
        WriteQuotient(out, operation.a, operation.b, separator);
        return true;
    }
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, result).ptr;
    out.assign(buffer, end);
    return true;
}

bool StartsWithMinus(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '-';
}

// A problem whose operands carry a "-" is read as written: spaces, the first operand with an
// optional "-", the sign (the first of "+-*/" after the operand's first character), then the
// second operand with its own optional "-", up to "=" or the end. Gives nothing when neither
// operand carries a "-" or an operand is not an integer; the sign search then reads the text, so
// every other text gives what it always gave, failures included.
std::optional<Operation> ReadNegativeOperands(std::string_view problem)
{
    const std::size_t first = problem.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t body = problem[first] == '-' ? first + 1 : first;
    if (body >= problem.size() || Signs.find(problem[body]) != std::string_view::npos)
        return std::nullopt;
    const std::size_t signAt = problem.find_first_of(Signs, body + 1);
    if (signAt == std::string_view::npos)
        return std::nullopt;
    const std::string_view firstText = problem.substr(first, signAt - first);
    std::string_view secondText = problem.substr(signAt + 1);
    secondText = secondText.substr(0, secondText.find('='));
    if (!StartsWithMinus(firstText) && !StartsWithMinus(secondText))
        return std::nullopt;

    Operation operation;
    operation.sign = problem[signAt];
    if (!TryStrToInt(firstText, operation.a) || !TryStrToInt(secondText, operation.b))
        return std::nullopt;
    return operation;
}

// Reads a problem by the first sign of the order "+-*/" found anywhere in the text, wherever it
// stands.
bool EvaluateBySignSearch(
    std::string_view problem, std::string& destination, std::string_view decimalSeparator)
{
    char sign = 0;
    for (const char candidate : Signs) {
        if (problem.find(candidate) != std::string_view::npos) {
            sign = candidate;
            break;
        }
    }
    if (sign == 0)
        return false;

    // Pieces lie between the sign and "="; leading spaces are skipped, empty pieces dropped,
    // and only the first two count.
    std::string_view pieces[2];
    int pieceCount = 0;
    const std::size_t size = problem.size();
    for (std::size_t begin = 0; begin <= size && pieceCount < 2;) {
        std::size_t end = begin;
        while (end < size && problem[end] != sign && problem[end] != '=')
            ++end;
        std::size_t start = begin;
        while (start < end && problem[start] == ' ')
            ++start;
        if (start < end)
            pieces[pieceCount++] = problem.substr(start, end - start);
        begin = end + 1;
    }

    // A missing piece converts as the empty text does, after the pieces before it.
    Operation operation;
    operation.sign = sign;
    operation.a = StrToInt(pieces[0]);
    operation.b = StrToInt(pieces[1]);
    return Evaluate(operation, destination, decimalSeparator);
}

} // namespace

bool EvaluateProblem(
    std::string_view problem, std::string& destination, std::string_view decimalSeparator)
{
    const std::optional<Operation> operation = ReadNegativeOperands(problem);
    if (!operation)
        return EvaluateBySignSearch(problem, destination, decimalSeparator);
    return Evaluate(*operation, destination, decimalSeparator);
}

std::string FormatQuotient(
    std::int32_t dividend, std::int32_t divisor, std::string_view decimalSeparator)
{
    std::string text;
    WriteQuotient(text, dividend, divisor, decimalSeparator);
    return text;
}

} // namespace numora
