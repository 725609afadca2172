// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random.h"

#include "core/error.h"
#include "core/splitmix64.h"

#include <chrono>
#include <utility>

namespace numora {

// Turns clock readings into seeds and seeds into bounded draws. A ClockSeededRandom takes its
// whole state from its clock, at construction and at each reseed, and SplitMix64 then advances
// that state as below draws. RandomBetween reseeds before its single draw, so with this generator
// the result depends only on that clock reading and the two limits.
std::uint32_t SteadyClockNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(nanoseconds));
}

Clock CountingClock(std::uint32_t first)
{
    return [next = first]() mutable { return next++; };
}

ClockSeededRandom::ClockSeededRandom(Clock clock)
    : m_clock(std::move(clock))
{
    reseed();
}

void ClockSeededRandom::reseed()
{
    m_state = m_clock();
}

std::int32_t ClockSeededRandom::below(std::int32_t bound)
{
    if (bound == 0)
        return 0;
    if (bound < 0) // no range to honour: any non-negative value, uniform on 0 to 2^31 - 1
        return static_cast<std::int32_t>(SplitMix64(m_state) >> 33);

    // Lemire's multiply-and-reject: exactly uniform on 0 to bound - 1, no modulo bias.
    const auto range = static_cast<std::uint32_t>(bound);
    // This is 2^32 mod range, by unsigned wraparound: 4 for a range of 6. Redrawing when the low
    // half falls below it leaves every result equally many values of x.
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        const auto x = static_cast<std::uint32_t>(SplitMix64(m_state) >> 32);
        const std::uint64_t product = std::uint64_t(x) * range;
        if (static_cast<std::uint32_t>(product) >= threshold)
            return static_cast<std::int32_t>(product >> 32);
    }
}

std::int32_t RandomBetween(RandomSource& random, std::int32_t minimum, std::int32_t maximum)
{
    random.reseed();
    const std::int32_t r = random.below(maximum);
    // For 1 to 10 d is 10, so a draw of 7 gives 8. Unsigned arithmetic wraps for extreme limits:
    // INT_MIN to INT_MAX gives d = 0.
    const auto d = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(maximum) - static_cast<std::uint32_t>(minimum) + 1u);
    if (d == 0)
        throw Error(message::DivisionByZero);
    // Truncated remainder, sign of r; d == -1 is split off because INT_MIN % -1 overflows.
    const std::int32_t rem = d == -1 ? 0 : r % d;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(minimum) + static_cast<std::uint32_t>(rem));
}

} // namespace numora
