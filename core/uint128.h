// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>

namespace numora::detail {

/// An unsigned 128-bit integer made of two 64-bit halves, with the few operations the quotient
/// needs. Every compiler has it, where `unsigned __int128` is an extension that some lack.
struct UInt128
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr UInt128() = default;
    // Implicit, so that a 64-bit value widens as it would to a built-in type.
    constexpr UInt128(std::uint64_t value)
        : low(value)
    { }
    constexpr UInt128(std::uint64_t highHalf, std::uint64_t lowHalf)
        : high(highHalf)
        , low(lowHalf)
    { }

    friend constexpr bool operator==(UInt128, UInt128) = default;
    friend constexpr std::strong_ordering operator<=>(UInt128 a, UInt128 b)
    {
        return a.high != b.high ? a.high <=> b.high : a.low <=> b.low;
    }
};

/// `value` shifted left by `count` bits, 0 to 127.
constexpr UInt128 operator<<(UInt128 value, int count)
{
    if (count == 0)
        return value;
    if (count >= 64)
        return { value.low << (count - 64), 0 };
    return { (value.high << count) | (value.low >> (64 - count)), value.low << count };
}

/// `value` shifted right by `count` bits, 0 to 127.
constexpr UInt128 operator>>(UInt128 value, int count)
{
    if (count == 0)
        return value;
    if (count >= 64)
        return { 0, value.high >> (count - 64) };
    return { value.high >> count, (value.low >> count) | (value.high << (64 - count)) };
}

constexpr UInt128 operator&(UInt128 a, UInt128 b)
{
    return { a.high & b.high, a.low & b.low };
}

/// a - b, modulo 2^128.
constexpr UInt128 operator-(UInt128 a, UInt128 b)
{
    return { a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low };
}

/// The full 128-bit product of two 64-bit numbers.
constexpr UInt128 Multiply(std::uint64_t a, std::uint64_t b)
{
    // Schoolbook multiplication by 32-bit halves; no partial sum below overflows 64 bits.
    const std::uint64_t aLow = a & 0xFFFF'FFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFF'FFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle
        = (lowLow >> 32) + (highLow & 0xFFFF'FFFFu) + (lowHigh & 0xFFFF'FFFFu);
    return { highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
        (middle << 32) | (lowLow & 0xFFFF'FFFFu) };
}

struct UInt128Division
{
    UInt128 quotient;
    std::uint32_t remainder = 0;
};

/// Quotient and remainder of `dividend` by a nonzero 32-bit `divisor`.
constexpr UInt128Division Divide(UInt128 dividend, std::uint32_t divisor)
{
    // Long division in base 2^32: each partial dividend is below divisor * 2^32, so it and its
    // quotient digit fit in 64 bits.
    const std::uint32_t digits[4] = { static_cast<std::uint32_t>(dividend.high >> 32),
        static_cast<std::uint32_t>(dividend.high), static_cast<std::uint32_t>(dividend.low >> 32),
        static_cast<std::uint32_t>(dividend.low) };
    std::uint64_t quotientDigits[4] {};
    std::uint64_t remainder = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t part = (remainder << 32) | digits[i];
        quotientDigits[i] = part / divisor;
        remainder = part % divisor;
    }
    return { { (quotientDigits[0] << 32) | quotientDigits[1],
                 (quotientDigits[2] << 32) | quotientDigits[3] },
        static_cast<std::uint32_t>(remainder) };
}

} // namespace numora::detail
