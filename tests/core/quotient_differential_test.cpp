// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/evaluate_problem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace {

// An independent path to the same answer: the hardware's 64-bit-significand division and the
// C library's exactly rounded 18-digit conversion, then the 15-digit cut and the layout.
std::string ReferenceQuotient(std::int32_t a, std::int32_t b)
{
    if (a == 0)
        return "0";
    const long double q = static_cast<long double>(a) / static_cast<long double>(b);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", q < 0 ? -q : q); // d.ddd...e±XX
    std::string digits;
    digits += buffer[0];
    digits.append(buffer + 2, 17);
    int exponent = std::atoi(buffer + 20) + 1; // value = 0.d1d2... * 10^exponent

    std::string cut = digits.substr(0, 15);
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && cut[static_cast<std::size_t>(i)] == '9')
            cut[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            cut.insert(cut.begin(), '1');
            cut.pop_back();
            ++exponent;
        } else {
            ++cut[static_cast<std::size_t>(i)];
        }
    }
    while (cut.size() > 1 && cut.back() == '0')
        cut.pop_back();

    std::string out = q < 0 ? "-" : "";
    const int n = static_cast<int>(cut.size());
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "x" + std::string chains.
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent), '0');
            out += cut;
        } else if (n <= exponent) {
            out += cut;
            out.append(static_cast<std::size_t>(exponent - n), '0');
        } else {
            out += cut.substr(0, static_cast<std::size_t>(exponent));
            out += '.';
            out += cut.substr(static_cast<std::size_t>(exponent));
        }
    } else {
        out += cut.front();
        if (n > 1) {
            out += '.';
            out += cut.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent - 1);
    }
    return out;
}

// Random pairs from several ranges: small operands as the pupil meets them, full-range ones, and
// divisors that are powers of two, whose exact quotients can tie at the 19th digit.
TEST(QuotientDifferential, MatchesLongDoubleAndCLibrary)
{
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double has no 64-bit significand here";

    std::mt19937_64 engine(20240601);
    const auto uniform = [&engine](std::int64_t low, std::int64_t high) {
        return static_cast<std::int32_t>(
            std::uniform_int_distribution<std::int64_t>(low, high)(engine));
    };
    constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();

    int mismatches = 0;
    constexpr int Pairs = 1'000'000;
    for (int i = 0; i < Pairs && mismatches < 10; ++i) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        switch (i % 4) {
        case 0:
            a = uniform(-1000, 1000);
            b = uniform(1, 1000);
            break;
        case 1:
            a = uniform(Min, Max);
            b = uniform(Min, Max);
            break;
        case 2:
            a = uniform(Min, Max) >> uniform(0, 31);
            b = uniform(Min, Max) >> uniform(0, 31);
            break;
        default:
            a = uniform(Min, Max);
            b = static_cast<std::int32_t>(std::int64_t(1) << uniform(0, 30));
            break;
        }
        if (b == 0)
            continue;
        const std::string expected = ReferenceQuotient(a, b);
        const std::string actual = numora::FormatQuotient(a, b);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << a << "/" << b << ": " << actual << " expected " << expected;
        }
    }
}

} // namespace
