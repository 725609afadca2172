// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using numora::detail::Divide;
using numora::detail::Multiply;
using numora::detail::UInt128;

// Checks unsigned 128-bit arithmetic on a value held as a high and a low 64-bit half:
// multiplication, subtraction, shifts, masking, ordering and division by a 32-bit number.
// Hand-worked cases run everywhere; where the compiler has a 128-bit integer of its own, random
// operands are compared with it too.
constexpr std::uint64_t Max64 = ~std::uint64_t(0);

// Values whose halves carry or borrow into each other, known without a 128-bit type.
TEST(UInt128, CarriesAndBorrowsBetweenTheHalves)
{
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1
    EXPECT_EQ(Multiply(Max64, Max64), UInt128(Max64 - 1, 1));
    EXPECT_EQ(Multiply(std::uint64_t(1) << 32, std::uint64_t(1) << 32), UInt128(1, 0));
    // The low half is 0, so the subtraction must borrow from the high half: 2^64 - 1.
    EXPECT_EQ(UInt128(1, 0) - 1, UInt128(0, Max64));
    EXPECT_EQ(UInt128(0, 1) << 127, UInt128(std::uint64_t(1) << 63, 0));
    EXPECT_EQ(UInt128(Max64, 0) >> 64, UInt128(0, Max64));
    // A shift by 0 is an edge case: moving bits between halves by 64 - 0 would shift a 64-bit
    // value by 64, which C++ leaves undefined.
    EXPECT_EQ(UInt128(3, 5) << 0, UInt128(3, 5));
    EXPECT_LT(UInt128(0, Max64), UInt128(1, 0));

    // 2^128 - 1 = (2^32 - 1)(2^96 + 2^64 + 2^32 + 1); 2^64 = 3 * 0x5555...5 + 1
    const auto exact = Divide(UInt128(Max64, Max64), 0xFFFF'FFFFu);
    EXPECT_EQ(exact.quotient, UInt128(0x1'0000'0001u, 0x1'0000'0001u));
    EXPECT_EQ(exact.remainder, 0u);
    const auto inexact = Divide(UInt128(1, 0), 3);
    EXPECT_EQ(inexact.quotient, UInt128(0, 0x5555'5555'5555'5555u));
    EXPECT_EQ(inexact.remainder, 1u);
}

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Native;

Native ToNative(UInt128 value)
{
    return (Native(value.high) << 64) | value.low;
}

// Random operands of every size against the compiler's own 128-bit type.
TEST(UInt128, AgreesWithTheNativeType)
{
    std::mt19937_64 engine(128);
    // The extra right shift by 0 to 63 makes short operands as common as long ones.
    const auto draw = [&engine] { return engine() >> (engine() % 64); };
    for (int i = 0; i < 100'000; ++i) {
        const UInt128 a(draw(), draw());
        const UInt128 b(draw(), draw());
        const int count = static_cast<int>(engine() % 128);
        // Setting the lowest bit keeps the divisor from being zero, even after the cut to 32 bits.
        const auto divisor = static_cast<std::uint32_t>(draw() | 1);
        const std::uint64_t x = draw(), y = draw();

        ASSERT_EQ(ToNative(Multiply(x, y)), Native(x) * y) << x << " * " << y;
        ASSERT_EQ(ToNative(a << count), ToNative(a) << count) << count;
        ASSERT_EQ(ToNative(a >> count), ToNative(a) >> count) << count;
        // When a is less than b, both sides wrap modulo 2^128.
        ASSERT_EQ(ToNative(a - b), ToNative(a) - ToNative(b));
        ASSERT_EQ(ToNative(a & b), ToNative(a) & ToNative(b));
        ASSERT_EQ(a < b, ToNative(a) < ToNative(b));
        const auto division = Divide(a, divisor);
        ASSERT_EQ(ToNative(division.quotient), ToNative(a) / divisor);
        ASSERT_EQ(division.remainder, static_cast<std::uint32_t>(ToNative(a) % divisor));
    }
}
#endif

} // namespace
