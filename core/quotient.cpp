// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quotient.h"
#include "core/uint128.h"

#include <array>
#include <bit>

namespace numora::detail {

namespace {

constexpr std::array<std::uint64_t, 28> PowersOfFive = [] {
    std::array<std::uint64_t, 28> powers {};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 5;
    }
    return powers;
}();

constexpr std::uint64_t Pow10_17 = 100'000'000'000'000'000u;
constexpr std::uint64_t Pow10_18 = 1'000'000'000'000'000'000u;
constexpr std::uint64_t Pow10_14 = 100'000'000'000'000u;
constexpr std::uint64_t Pow10_15 = 1'000'000'000'000'000u;

// The quotient as significand * 2^-shift, the significand normalised to [2^63, 2^64) and
// rounded to nearest with ties to even, as a 64-bit-significand division gives it.
struct Binary
{
    std::uint64_t significand;
    int shift;
};

Binary DivideToSignificand(std::uint32_t dividend, std::uint32_t divisor)
{
    const int dividendBits = std::bit_width(dividend);
    const int divisorBits = std::bit_width(divisor);
    // dividend / divisor lies in (2^(dividendBits - divisorBits - 1), 2^(dividendBits -
    // divisorBits + 1)), so this shift puts the integer quotient in [2^63, 2^65).
    int shift = 64 - dividendBits + divisorBits; // 33 to 95
    const UInt128Division division = Divide(UInt128(dividend) << shift, divisor);
    UInt128 quotient = division.quotient;
    std::uint64_t remainder = division.remainder;
    if (quotient.high != 0) {
        // Halve the numerator instead of dividing again: it is even, so the quotient halves and
        // the odd bit moves into the remainder.
        remainder = (remainder + (quotient.low & 1) * divisor) / 2;
        quotient = quotient >> 1;
        --shift;
    }

    std::uint64_t significand = quotient.low;
    const std::uint64_t twice = remainder * 2; // remainder < 2^32, no overflow
    if (twice > divisor || (twice == divisor && (significand & 1))) {
        ++significand;
        if (significand == 0) { // carried out of 64 bits: 2^64 = 2^63 * 2
            significand = std::uint64_t(1) << 63;
            --shift;
        }
    }
    return { significand, shift };
}

} // namespace

QuotientDigits QuotientTo15Digits(std::uint32_t dividend, std::uint32_t divisor)
{
    const Binary binary = DivideToSignificand(dividend, divisor);

    // k = floor(log10 value). The value lies in [2^(63 - shift), 2^(64 - shift)). 78913 / 2^18 is
    // just below log10 2 (0.3010292 against 0.3010300), close enough that over the whole range
    // (|63 - shift| <= 32) this guess is floor((63 - shift) * log10 2), so it is k or k - 1.
    int k = ((63 - binary.shift) * 78913) >> 18;

    // figure = value * 10^(17 - k) = significand * 5^p * 2^(p - shift), p = 17 - k in 8..27, so
    // significand * 5^p stays below 2^127 and p < shift keeps the power of two a right shift.
    std::uint64_t figure = 0;
    UInt128 scaled;
    int drop = 0;
    for (;;) {
        const int p = 17 - k;
        scaled = Multiply(binary.significand, PowersOfFive[static_cast<std::size_t>(p)]);
        drop = binary.shift - p;
        figure = (scaled >> drop).low;
        if (figure < Pow10_18)
            break;
        ++k;
    }
    // Nearest 18-digit figure of the binary value, ties to even.
    const UInt128 rest = scaled & ((UInt128(1) << drop) - 1);
    const UInt128 half = UInt128(1) << (drop - 1);
    if (rest > half || (rest == half && (figure & 1)))
        ++figure;
    if (figure == Pow10_18) {
        figure = Pow10_17;
        ++k;
    }

    // Cut to 15 digits by the 16th digit of the 18-digit figure.
    std::uint64_t digits = figure / 1000;
    if (figure % 1000 >= 500) {
        ++digits;
        if (digits == Pow10_15) {
            digits = Pow10_14;
            ++k;
        }
    }
    int count = 15;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    return { digits, count, k + 1 };
}

} // namespace numora::detail
