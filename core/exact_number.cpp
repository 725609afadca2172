// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exact_number.h"

#include "core/error.h"
#include "core/uint128.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace numora::worksheet {

namespace {

using detail::UInt128;

// Does exact rational arithmetic on 64-bit numerators and denominators, throwing where a result
// does not fit instead of rounding it. Fraction reduces its input and moves the sign to the
// numerator, and the functions for places, units and text depend on that reduced form. The
// operators compute with 128-bit magnitudes and a separate sign, cancel common factors, and only
// then narrow the result through FromLowestTerms.
constexpr std::uint64_t LargestPositive = std::uint64_t(std::numeric_limits<std::int64_t>::max());
// 10^18 is the largest power of ten that fits a signed 64-bit denominator.
constexpr int LargestDecimalPlaces = 18;

[[noreturn]] void TooLarge()
{
    throw Error("The number is too large to calculate with exactly");
}

std::uint64_t Magnitude(std::int64_t value)
{
    // Written so that the smallest int64 has its magnitude 2^63 without overflowing.
    return value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
}

// Has no overflow check; callers limit `places` to 0 to 18 first.
std::uint64_t PowerOfTen(int places)
{
    std::uint64_t power = 1;
    for (int i = 0; i < places; ++i)
        power *= 10;
    return power;
}

UInt128 Add(UInt128 a, UInt128 b)
{
    const std::uint64_t low = a.low + b.low;
    // The low half has wrapped exactly when it ends below an addend: 2^64-1 plus 1 leaves 0 and
    // carries 1.
    return { a.high + b.high + (low < a.low ? 1 : 0), low };
}

struct Division
{
    UInt128 quotient;
    std::uint64_t remainder = 0;
};

// A 128-bit value by a nonzero 64-bit one, bit by bit where it does not fit 64 bits.
Division DivideBy(UInt128 dividend, std::uint64_t divisor)
{
    if (dividend.high == 0)
        return { dividend.low / divisor, dividend.low % divisor };
    UInt128 quotient;
    UInt128 remainder;
    // Binary long division from the top bit. The remainder is below the divisor before each shift,
    // but doubling it can need a 65th bit, hence the 128-bit type.
    for (int bit = 127; bit >= 0; --bit) {
        remainder = remainder << 1;
        remainder.low |= (dividend >> bit).low & 1;
        if (remainder >= UInt128(divisor)) {
            remainder = remainder - UInt128(divisor);
            const UInt128 one = UInt128(1) << bit;
            quotient = { quotient.high | one.high, quotient.low | one.low };
        }
    }
    return { quotient, remainder.low };
}

// A signed 128-bit value as sign and magnitude: sums and cross products of two members.
struct Signed128
{
    bool negative = false;
    UInt128 magnitude;
};

Signed128 Times(std::int64_t a, std::uint64_t b)
{
    return { a < 0, detail::Multiply(Magnitude(a), b) };
}

Signed128 Sum(Signed128 a, Signed128 b)
{
    if (a.negative == b.negative)
        return { a.negative, Add(a.magnitude, b.magnitude) };
    // Opposite signs subtract the smaller magnitude from the larger. Equal magnitudes, as in -3 +
    // 3, must give a zero that is not negative.
    if (a.magnitude >= b.magnitude)
        return { a.negative && a.magnitude != b.magnitude, a.magnitude - b.magnitude };
    return { b.negative, b.magnitude - a.magnitude };
}

// A value whose numerator and denominator share no factor, as a member: throws when either
// does not fit 64 bits.
ExactNumber FromLowestTerms(Signed128 numerator, UInt128 denominator)
{
    // A negative numerator may reach 2^63, one more than a positive one.
    const std::uint64_t largest = numerator.negative ? LargestPositive + 1 : LargestPositive;
    if (numerator.magnitude.high != 0 || numerator.magnitude.low > largest || denominator.high != 0
        || denominator.low > LargestPositive)
        TooLarge();
    const std::uint64_t magnitude = numerator.magnitude.low;
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become the smallest int64 without
    // overflow.
    const std::int64_t signedNumerator
        = numerator.negative ? std::int64_t(std::uint64_t(0) - magnitude) : std::int64_t(magnitude);
    return ExactNumber::Fraction(signedNumerator, std::int64_t(denominator.low));
}

// (negative, an over ad) × (bn over bd), magnitudes each in lowest terms.
ExactNumber Product(
    bool negative, std::uint64_t an, std::uint64_t ad, std::uint64_t bn, std::uint64_t bd)
{
    // Cancelling crosswise first leaves the product in lowest terms.
    const std::uint64_t g1 = std::gcd(an, bd);
    const std::uint64_t g2 = std::gcd(bn, ad);
    // A zero factor can arrive with `negative` set, as in 0 × -2; returning here drops the sign.
    if (an == 0 || bn == 0)
        return ExactNumber();
    // For 2/3 × 9/4, g1 is 2 and g2 is 3, leaving 3/2.
    const UInt128 numerator = detail::Multiply(an / g1, bn / g2);
    return FromLowestTerms({ negative, numerator }, detail::Multiply(ad / g2, bd / g1));
}

// a + b, or a - b with `subtract`.
ExactNumber SumOf(const ExactNumber& a, const ExactNumber& b, bool subtract)
{
    // Over the least common denominator; the sum's only common factor with it can be one of
    // gcd(a's, b's denominator), since the rest of each denominator is prime to the sum.
    const std::uint64_t ad = std::uint64_t(a.denominator());
    const std::uint64_t bd = std::uint64_t(b.denominator());
    const std::uint64_t common = std::gcd(ad, bd);
    // For 1/6 + 1/10, `common` is 2 and the scaled numerators are 5 and 3. Their sum 8 stands over
    // 30, and cancelling 2 gives 4/15.
    Signed128 second = Times(b.numerator(), ad / common);
    // Negated as a magnitude, so that the smallest numerator needs no negating itself.
    if (subtract)
        second.negative = !second.negative && second.magnitude != UInt128(0);
    Signed128 numerator = Sum(Times(a.numerator(), bd / common), second);
    if (numerator.magnitude == UInt128(0))
        return ExactNumber();
    UInt128 denominator = detail::Multiply(ad, bd / common);
    // Taking the remainder first brings the 128-bit numerator down to 64 bits without changing its
    // common factor with `common`.
    const std::uint64_t cancel = std::gcd(DivideBy(numerator.magnitude, common).remainder, common);
    if (cancel > 1) {
        numerator.magnitude = DivideBy(numerator.magnitude, cancel).quotient;
        denominator = DivideBy(denominator, cancel).quotient;
    }
    return FromLowestTerms(numerator, denominator);
}

} // namespace

ExactNumber ExactNumber::Decimal(std::int64_t units, int places)
{
    if (places < 0 || places > LargestDecimalPlaces)
        throw Error("A decimal has 0 to " + std::to_string(LargestDecimalPlaces) + " places");
    // Reducing loses written trailing zeros: 250 units at 2 places become 5/2.
    return Fraction(units, std::int64_t(PowerOfTen(places)));
}

ExactNumber ExactNumber::Fraction(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        throw Error(message::DivisionByZero);
    const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
    std::uint64_t top = Magnitude(numerator);
    std::uint64_t bottom = Magnitude(denominator);
    // The denominator is not zero here, so neither is the gcd. For 0/5 it is 5, which makes every
    // zero 0/1.
    const std::uint64_t common = std::gcd(top, bottom);
    top /= common;
    bottom /= common;
    // Checked after reducing, so 2 over the smallest int64 is accepted as -1/2^62.
    if (bottom > LargestPositive || top > (negative ? LargestPositive + 1 : LargestPositive))
        TooLarge();
    ExactNumber number;
    number.m_numerator = negative ? std::int64_t(std::uint64_t(0) - top) : std::int64_t(top);
    number.m_denominator = std::int64_t(bottom);
    return number;
}

std::int64_t ExactNumber::whole() const
{
    if (!isWhole())
        throw Error(fractionText() + " is not a whole number");
    return m_numerator;
}

std::optional<int> ExactNumber::decimalPlaces() const
{
    // In lowest terms a decimal terminates only if its denominator has no prime factors but 2 and
    // 5. For 7/40, with three twos and one five, the larger count gives 3 places: 0.175.
    std::uint64_t rest = std::uint64_t(m_denominator);
    int twos = 0;
    int fives = 0;
    for (; rest % 2 == 0; rest /= 2)
        ++twos;
    for (; rest % 5 == 0; rest /= 5)
        ++fives;
    if (rest != 1)
        return std::nullopt;
    return std::max(twos, fives);
}

std::optional<std::int64_t> ExactNumber::scaledUnits(int places) const
{
    if (places < 0 || places > LargestDecimalPlaces)
        return std::nullopt;
    const std::uint64_t power = PowerOfTen(places);
    // The reduced denominator must divide the power: 5/4 is 125 units at 2 places but has no whole
    // count at 1.
    if (power % std::uint64_t(m_denominator) != 0)
        return std::nullopt;
    const Signed128 scaled = Times(m_numerator, power / std::uint64_t(m_denominator));
    const std::uint64_t largest = scaled.negative ? LargestPositive + 1 : LargestPositive;
    if (scaled.magnitude.high != 0 || scaled.magnitude.low > largest)
        return std::nullopt;
    return scaled.negative ? std::int64_t(std::uint64_t(0) - scaled.magnitude.low)
                           : std::int64_t(scaled.magnitude.low);
}

std::string ExactNumber::decimalText() const
{
    // Without this check the digit loop below would never end for a value such as 1/3.
    if (!decimalPlaces())
        throw Error(fractionText() + " is not a terminating decimal");
    const std::uint64_t magnitude = Magnitude(m_numerator);
    const std::uint64_t denominator = std::uint64_t(m_denominator);
    // The sign is written separately because -1/2 has a whole part of 0, which cannot carry it.
    std::string text = m_numerator < 0 ? "-" : "";
    text += std::to_string(magnitude / denominator);
    std::uint64_t rest = magnitude % denominator;
    if (rest != 0)
        text += '.';
    // Digit by digit, as long division does; the remainder times 10 may pass 64 bits.
    while (rest != 0) {
        // For 1/8 the remainders 1, 2 and 4 give the digits 1, 2 and 5, then 0 ends the loop.
        const Division digit = DivideBy(detail::Multiply(rest, 10), denominator);
        text += char('0' + digit.quotient.low);
        rest = digit.remainder;
    }
    return text;
}

std::string ExactNumber::fractionText() const
{
    if (isWhole())
        return std::to_string(m_numerator);
    return std::to_string(m_numerator) + "/" + std::to_string(m_denominator);
}

ExactNumber::MixedParts ExactNumber::mixedParts() const
{
    const std::uint64_t magnitude = Magnitude(m_numerator);
    const std::uint64_t denominator = std::uint64_t(m_denominator);
    // Only the smallest int64 as a whole number fails here, since its magnitude 2^63 has no
    // positive int64. By contrast, -7/4 splits into negative, 1, 3 and 4.
    if (magnitude / denominator > LargestPositive)
        TooLarge();
    MixedParts parts;
    parts.negative = m_numerator < 0;
    parts.whole = std::int64_t(magnitude / denominator);
    parts.numerator = std::int64_t(magnitude % denominator);
    parts.denominator = parts.numerator == 0 ? 1 : m_denominator;
    return parts;
}

std::string ExactNumber::text() const
{
    if (isWhole())
        return std::to_string(m_numerator);
    // Prefers the decimal form: 1/4 gives 0.25, while 1/3 stays a fraction.
    return decimalPlaces() ? decimalText() : fractionText();
}

ExactNumber operator+(const ExactNumber& a, const ExactNumber& b)
{
    return SumOf(a, b, false);
}

ExactNumber operator-(const ExactNumber& a, const ExactNumber& b)
{
    return SumOf(a, b, true);
}

ExactNumber ExactNumber::operator-() const
{
    // Subtracting from zero makes the smallest int64 throw as too large instead of overflowing.
    return ExactNumber() - *this;
}

ExactNumber operator*(const ExactNumber& a, const ExactNumber& b)
{
    return Product((a.m_numerator < 0) != (b.m_numerator < 0), Magnitude(a.m_numerator),
        std::uint64_t(a.m_denominator), Magnitude(b.m_numerator), std::uint64_t(b.m_denominator));
}

ExactNumber operator/(const ExactNumber& a, const ExactNumber& b)
{
    if (b.m_numerator == 0)
        throw Error(message::DivisionByZero);
    // Multiplies by the reciprocal, passing b's denominator as the numerator; b's sign is already
    // in the first argument.
    return Product((a.m_numerator < 0) != (b.m_numerator < 0), Magnitude(a.m_numerator),
        std::uint64_t(a.m_denominator), std::uint64_t(b.m_denominator), Magnitude(b.m_numerator));
}

std::strong_ordering operator<=>(const ExactNumber& a, const ExactNumber& b)
{
    const bool aNegative = a.m_numerator < 0;
    const bool bNegative = b.m_numerator < 0;
    // The operands are swapped because true orders above false, while a negative number must order
    // below the other.
    if (aNegative != bNegative)
        return bNegative <=> aNegative;
    // Denominators are positive, so cross products keep the order, and 128 bits hold them without
    // overflow.
    const UInt128 left = detail::Multiply(Magnitude(a.m_numerator), std::uint64_t(b.m_denominator));
    const UInt128 right
        = detail::Multiply(Magnitude(b.m_numerator), std::uint64_t(a.m_denominator));
    // Among negatives the larger magnitude is the smaller number: -1/2 against -1/3 compares 2
    // with 3 and gives less.
    return aNegative ? right <=> left : left <=> right;
}

} // namespace numora::worksheet
