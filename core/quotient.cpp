#include "core/quotient.h"

#include <array>
#include <bit>

namespace numora::detail {

namespace {

// A compiler extension of g++ and clang; the only one the core uses.
__extension__ typedef unsigned __int128 u128;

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
    const u128 numerator = u128(dividend) << shift;
    u128 quotient = numerator / divisor;
    std::uint64_t remainder = static_cast<std::uint64_t>(numerator - quotient * divisor);
    if (quotient >> 64) {
        // Halve the numerator instead of dividing again: it is even, so the quotient halves and
        // the odd bit moves into the remainder.
        remainder = (remainder + (static_cast<std::uint64_t>(quotient) & 1) * divisor) / 2;
        quotient >>= 1;
        --shift;
    }

    std::uint64_t significand = static_cast<std::uint64_t>(quotient);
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

    // k = floor(log10 value). The value is at least 2^(63 - shift); 78913 / 2^18 is just above
    // log10 2, so this first guess is k or k - 1 over the whole range (|63 - shift| <= 32).
    int k = ((63 - binary.shift) * 78913) >> 18;

    // figure = value * 10^(17 - k) = significand * 5^p * 2^(p - shift), p = 17 - k in 8..27, so
    // significand * 5^p stays below 2^127 and p < shift keeps the power of two a right shift.
    std::uint64_t figure = 0;
    u128 scaled = 0;
    int drop = 0;
    for (;;) {
        const int p = 17 - k;
        scaled = u128(binary.significand) * PowersOfFive[static_cast<std::size_t>(p)];
        drop = binary.shift - p;
        figure = static_cast<std::uint64_t>(scaled >> drop);
        if (figure < Pow10_18)
            break;
        ++k;
    }
    // Nearest 18-digit figure of the binary value, ties to even.
    const u128 rest = scaled & ((u128(1) << drop) - 1);
    const u128 half = u128(1) << (drop - 1);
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
