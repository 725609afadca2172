// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/exact_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace {

using numora::Error;
using numora::worksheet::ExactNumber;

// Tests exact rational arithmetic on 64-bit parts: the reduced form, the four operations, the
// errors at the limits and the written texts. Tables of worked cases drive the arithmetic and text
// tests, while a random test compares results with wider native integers. Many cases sit at the
// two limits below, where a careless intermediate step would overflow although the final value
// fits.
constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min64 = std::numeric_limits<std::int64_t>::min();

ExactNumber Frac(std::int64_t numerator, std::int64_t denominator)
{
    return ExactNumber::Fraction(numerator, denominator);
}

// The value is units divided by 10 to the power of places, so Dec(125, 2) is 1.25.
ExactNumber Dec(std::int64_t units, int places)
{
    return ExactNumber::Decimal(units, places);
}

// Equal values are equal members whichever way they were written, which the sheet's "no
// repeats" relies on.
TEST(ExactNumber, KeepsLowestTermsWithAPositiveDenominator)
{
    // 6/-8 divides by the common factor 2 and moves the sign to the numerator, giving -3/4.
    EXPECT_EQ(Frac(6, -8).numerator(), -3);
    EXPECT_EQ(Frac(6, -8).denominator(), 4);
    EXPECT_EQ(Frac(-6, -8), Frac(3, 4));
    EXPECT_EQ(Dec(250, 2), Dec(25, 1));
    EXPECT_EQ(Dec(25, 1), Frac(5, 2));
    EXPECT_EQ(Dec(400, 2), ExactNumber(4));
    EXPECT_TRUE(Dec(400, 2).isWhole());
    // Zero has one form whatever its denominator, equal to a default-constructed number.
    EXPECT_EQ(Frac(0, -5), ExactNumber());
    // The magnitude 2^63 does not fit in a signed 64-bit integer, yet the reduced value 1 does, so
    // this must not be refused.
    EXPECT_EQ(Frac(Min64, Min64), ExactNumber(1));
    EXPECT_THROW(Frac(1, 0), Error);
    EXPECT_THROW(Frac(1, Min64), Error); // its denominator 2^63 does not fit once positive
    // 10^19 is above the largest 64-bit value, about 9.22 * 10^18, so the denominator cannot be
    // held.
    EXPECT_THROW(Dec(1, 19), Error);
    EXPECT_THROW(Frac(1, 2).whole(), Error);
}

// One calculation a sign b with its exact result; name becomes part of the test's name, so it must
// be unique in the table.
struct Worked
{
    const char* name;
    ExactNumber a;
    char sign;
    ExactNumber b;
    ExactNumber expected;
};

class ExactArithmetic : public testing::TestWithParam<Worked>
{
};

TEST_P(ExactArithmetic, GivesTheExactValue)
{
    const Worked& w = GetParam();
    // Any sign other than '+', '-' or '*' falls through to division.
    const ExactNumber value = w.sign == '+' ? w.a + w.b
        : w.sign == '-'                     ? w.a - w.b
        : w.sign == '*'                     ? w.a * w.b
                                            : w.a / w.b;
    EXPECT_EQ(value, w.expected) << value.fractionText();
}

// In cancels_before_it_overflows, Max64 is odd, so Max64/2 is already in lowest terms. Multiplying
// the numerators first would overflow, while cancelling the 2s first gives Max64. Likewise,
// large_common_denominator must not multiply its two equal denominators together.
INSTANTIATE_TEST_SUITE_P(Cases, ExactArithmetic,
    testing::Values(Worked { "decimal_sum_whole", Dec(25, 1), '+', Dec(15, 1), 4 },
        Worked { "tenths_sum", Dec(1, 1), '+', Dec(2, 1), Dec(3, 1) },
        Worked { "fraction_sum", Frac(1, 3), '+', Frac(1, 6), Frac(1, 2) },
        Worked { "difference_below_zero", Dec(125, 2), '-', Dec(34, 1), Dec(-215, 2) },
        Worked { "decimal_product", Dec(3, 1), '*', Dec(2, 1), Dec(6, 2) },
        Worked { "fraction_quotient", Frac(1, 2), '/', Frac(1, 4), 2 },
        Worked { "negative_divisor", 3, '/', -4, Frac(-3, 4) },
        Worked { "cancels_before_it_overflows", Frac(Max64, 2), '*', 2, Max64 },
        Worked { "large_common_denominator", Frac(1, Max64), '+', Frac(1, Max64), Frac(2, Max64) },
        Worked { "smallest_whole", Min64 + 1, '-', 1, Min64 },
        Worked { "sum_back_to_zero", Frac(-7, 3), '+', Frac(7, 3), 0 }),
    [](const testing::TestParamInfo<Worked>& info) { return info.param.name; });

// A result that does not fit is an error, never a wrapped value.
TEST(ExactNumber, ReportsOverflowAndDivisionByZero)
{
    EXPECT_THROW(ExactNumber(Max64) + 1, Error);
    EXPECT_THROW(ExactNumber(Min64) - 1, Error);
    EXPECT_THROW(ExactNumber(Max64) * 2, Error);
    // Negating -2^63 gives 2^63, one more than Max64.
    EXPECT_THROW(-ExactNumber(Min64), Error);
    // Neighbouring integers share no factor, so the common denominator is their whole product,
    // near 2^126.
    EXPECT_THROW(Frac(1, Max64) + Frac(1, Max64 - 1), Error); // the denominator
    EXPECT_THROW(Frac(1, 3) / 0, Error);
    // Dividing by 1/2 doubles the value, so a division can overflow too.
    EXPECT_THROW(ExactNumber(Max64) / Frac(1, 2), Error);
}

// Against native 128-bit arithmetic where the compiler has it: sums, products and comparisons of
// random fractions with large parts.
TEST(ExactNumber, AgreesWithCrossMultiplication)
{
#ifdef __SIZEOF_INT128__
    __extension__ typedef __int128 Wide;
    // The fixed seed makes each run test the same sequence, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    // Parts below 2^30, so that every exact result fits and none throws.
    std::uniform_int_distribution<std::int64_t> part(
        -(std::int64_t(1) << 30), std::int64_t(1) << 30);
    // Denominators start at 1, which rules out zero and keeps the direction of "<" when both sides
    // are cross-multiplied below.
    std::uniform_int_distribution<std::int64_t> positive(1, std::int64_t(1) << 30);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t an = part(random), ad = positive(random);
        const std::int64_t bn = part(random), bd = positive(random);
        const ExactNumber a = Frac(an, ad), b = Frac(bn, bd);
        // Compares by cross-multiplying, so the expected fraction need not be reduced first. The
        // sums stay within 2^61 over 2^60, so these products fit easily in 128 bits.
        const auto same = [](const ExactNumber& value, Wide numerator, Wide denominator) {
            return Wide(value.numerator()) * denominator == numerator * Wide(value.denominator());
        };
        ASSERT_TRUE(same(a + b, Wide(an) * bd + Wide(bn) * ad, Wide(ad) * bd));
        ASSERT_TRUE(same(a - b, Wide(an) * bd - Wide(bn) * ad, Wide(ad) * bd));
        ASSERT_TRUE(same(a * b, Wide(an) * bn, Wide(ad) * bd));
        ASSERT_EQ(a < b, Wide(an) * bd < Wide(bn) * ad);
        ASSERT_EQ(a == b, Wide(an) * bd == Wide(bn) * ad);
        // A zero numerator can be drawn, and dividing by it would throw.
        if (bn != 0) {
            ASSERT_EQ((a / b) * b, a);
        }
    }
#else
    GTEST_SKIP() << "no native 128-bit type to compare with";
#endif
}

// A value with its two written forms: text is the decimal where one ends, otherwise the fraction;
// fraction is always the reduced form, or a plain integer for a whole number.
struct Written
{
    const char* name;
    ExactNumber value;
    const char* text;
    const char* fraction;
};

class ExactTexts : public testing::TestWithParam<Written>
{
};

// As a textbook writes them: no trailing zeros, a 0 before the point, a fraction where the
// decimal would not end.
TEST_P(ExactTexts, WritesTheValueAsATextbookDoes)
{
    const Written& w = GetParam();
    EXPECT_EQ(w.value.text(), w.text);
    EXPECT_EQ(w.value.fractionText(), w.fraction);
}

// In below_minus_one_tenth the whole part is 0 and cannot carry the sign, so "-" has to be written
// separately. The long_decimal row needs 62 places, and its digits form 5^62, far too large for
// one 64-bit integer.
INSTANTIATE_TEST_SUITE_P(Cases, ExactTexts,
    testing::Values(Written { "tenths", Dec(25, 1), "2.5", "5/2" },
        Written { "whole_decimal", Dec(40, 1), "4", "4" },
        Written { "hundredths", Dec(5, 2), "0.05", "1/20" },
        Written { "negative", Dec(-125, 2), "-1.25", "-5/4" },
        Written { "below_minus_one_tenth", Dec(-5, 2), "-0.05", "-1/20" },
        Written { "thirds", Frac(1, 3), "1/3", "1/3" },
        Written { "eighths", Frac(1, 8), "0.125", "1/8" },
        Written { "long_decimal", Frac(1, std::int64_t(1) << 62),
            "0.00000000000000000021684043449710088680149056017398834228515625",
            "1/4611686018427387904" },
        Written { "largest", Max64, "9223372036854775807", "9223372036854775807" },
        Written { "smallest", Min64, "-9223372036854775808", "-9223372036854775808" }),
    [](const testing::TestParamInfo<Written>& info) { return info.param.name; });

TEST(ExactNumber, GivesDecimalPlacesScaledUnitsAndMixedParts)
{
    EXPECT_EQ(Dec(25, 1).decimalPlaces(), 1);
    // 3/40 is 0.075, so the places follow from the factors of the denominator, not from its digit
    // count.
    EXPECT_EQ(Frac(3, 40).decimalPlaces(), 3);
    EXPECT_EQ(ExactNumber(7).decimalPlaces(), 0);
    // The factor 3 in the denominator means the decimal never ends: the count of places is then
    // empty, while asking for the decimal text throws.
    EXPECT_EQ(Frac(1, 6).decimalPlaces(), std::nullopt);
    EXPECT_THROW(Frac(1, 6).decimalText(), Error);

    // Counts the value in steps of 10^-places: 2.5 is 250 hundredths.
    EXPECT_EQ(Dec(25, 1).scaledUnits(2), 250);
    EXPECT_EQ(Dec(-5, 2).scaledUnits(2), -5);
    // 0.05 is half a tenth, so there is no whole count of tenths and the result is empty rather
    // than rounded.
    EXPECT_EQ(Dec(5, 2).scaledUnits(1), std::nullopt);
    EXPECT_EQ(Frac(1, 3).scaledUnits(2), std::nullopt);
    // Ten times Max64 does not fit; here overflow gives an empty result, not an error.
    EXPECT_EQ(ExactNumber(Max64).scaledUnits(1), std::nullopt);

    // The members are the negative flag, whole part, numerator and denominator: 11/4 is 2 and 3/4.
    // The flag stands apart from the whole part, which may be 0, and a whole number has the
    // fraction 0/1.
    EXPECT_EQ(Frac(11, 4).mixedParts(), (ExactNumber::MixedParts { false, 2, 3, 4 }));
    EXPECT_EQ(Frac(-11, 4).mixedParts(), (ExactNumber::MixedParts { true, 2, 3, 4 }));
    EXPECT_EQ(Frac(3, 4).mixedParts(), (ExactNumber::MixedParts { false, 0, 3, 4 }));
    EXPECT_EQ(ExactNumber(5).mixedParts(), (ExactNumber::MixedParts { false, 5, 0, 1 }));
}

} // namespace
