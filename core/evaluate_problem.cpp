#include "core/evaluate_problem.h"

#include "core/error.h"
#include "core/quotient.h"
#include "core/str_to_int.h"

#include <charconv>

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

} // namespace

bool EvaluateProblem(
    std::string_view problem, std::string& destination, std::string_view decimalSeparator)
{
    // The first sign of this order found anywhere in the text decides, wherever it stands.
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
    const std::int32_t a = StrToInt(pieces[0]);
    const std::int32_t b = StrToInt(pieces[1]);

    // Sums, differences and products wrap in 32 bits; unsigned arithmetic keeps that defined.
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    std::uint32_t result = 0;
    switch (sign) {
    case '+':
        result = ua + ub;
        break;
    case '-':
        result = ua - ub;
        break;
    case '*':
        result = ua * ub;
        break;
    default:
        WriteQuotient(destination, a, b, decimalSeparator);
        return true;
    }
    char buffer[16];
    const auto end
        = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(result)).ptr;
    destination.assign(buffer, end);
    return true;
}

std::string FormatQuotient(
    std::int32_t dividend, std::int32_t divisor, std::string_view decimalSeparator)
{
    std::string text;
    WriteQuotient(text, dividend, divisor, decimalSeparator);
    return text;
}

} // namespace numora
