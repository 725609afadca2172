// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// After the others: Qt's moc, reading a file that includes this header before Qt's, stops at
// <compare> when it comes first.
#include <compare>

namespace numora::worksheet {

/// A whole number, a decimal or a fraction, held exactly: a 64-bit numerator over a positive
/// denominator in lowest terms. Arithmetic works through 128-bit intermediates and throws
/// numora::Error when a result does not fit, never wrapping; there is no floating point.
class ExactNumber
{
public:
    /// A mixed number's parts, 2 3/4 as { false, 2, 3, 4 }; a whole number has numerator 0.
    struct MixedParts
    {
        bool negative = false;
        std::int64_t whole = 0;
        std::int64_t numerator = 0;
        std::int64_t denominator = 1;

        friend bool operator==(const MixedParts&, const MixedParts&) = default;
    };

    constexpr ExactNumber() = default;
    /// Implicit, so that whole numbers read as they always have: `problem.answer = 12`.
    constexpr ExactNumber(std::int64_t whole)
        : m_numerator(whole)
    { }

    /// units / 10^places: Decimal(25, 1) is 2.5, Decimal(5, 2) is 0.05. places 0 to 18.
    static ExactNumber Decimal(std::int64_t units, int places);
    /// numerator / denominator in lowest terms; throws numora::Error on a denominator of 0.
    static ExactNumber Fraction(std::int64_t numerator, std::int64_t denominator);

    constexpr std::int64_t numerator() const { return m_numerator; }
    /// Always positive.
    constexpr std::int64_t denominator() const { return m_denominator; }
    constexpr bool isWhole() const { return m_denominator == 1; }
    /// The value of a whole number; throws numora::Error on one that is not whole.
    std::int64_t whole() const;

    /// The places after the point that the value needs as a decimal (0 for a whole number), or
    /// nothing when it does not terminate (1/3).
    std::optional<int> decimalPlaces() const;
    /// The value times 10^places, when that is a whole number that fits; else nothing.
    std::optional<std::int64_t> scaledUnits(int places) const;
    /// As a textbook writes a decimal: "2.5", "4" (not "4.0"), "0.05", "-1.25". Throws
    /// numora::Error on a value that does not terminate.
    std::string decimalText() const;
    /// "3/4", "-7/2"; a whole number as "4".
    std::string fractionText() const;
    /// The whole part and the proper fraction left: 11/4 as 2 3/4.
    MixedParts mixedParts() const;
    /// A whole number or terminating decimal as decimalText() writes it, any other as a fraction.
    std::string text() const;

    friend ExactNumber operator+(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator-(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator*(const ExactNumber& a, const ExactNumber& b);
    /// Throws numora::Error on a divisor of 0.
    friend ExactNumber operator/(const ExactNumber& a, const ExactNumber& b);
    ExactNumber operator-() const;
    ExactNumber& operator+=(const ExactNumber& other) { return *this = *this + other; }
    ExactNumber& operator-=(const ExactNumber& other) { return *this = *this - other; }
    ExactNumber& operator*=(const ExactNumber& other) { return *this = *this * other; }
    ExactNumber& operator/=(const ExactNumber& other) { return *this = *this / other; }

    // Lowest terms make equal values equal members.
    friend constexpr bool operator==(const ExactNumber&, const ExactNumber&) = default;
    friend std::strong_ordering operator<=>(const ExactNumber& a, const ExactNumber& b);

private:
    std::int64_t m_numerator = 0;
    std::int64_t m_denominator = 1;
};

} // namespace numora::worksheet
