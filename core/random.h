// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace numora {

/// The program's one pseudo-random generator: re-seeded from a clock, drawing below a bound.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    /// Replaces the seed with the clock's current reading.
    virtual void reseed() = 0;

    /// Draws a value uniform on 0 to bound - 1 and advances the generator; 0 when bound is 0.
    /// For a negative bound the value is some non-negative integer.
    virtual std::int32_t below(std::int32_t bound) = 0;
};

/// Reads a clock that advances between two calls; only the low 32 bits are used as a seed.
using Clock = std::function<std::uint32_t()>;

/// The program's real clock: a nanosecond steady clock.
std::uint32_t SteadyClockNanoseconds();

/// A clock that reads `first`, then `first` + 1, and so on: a ClockSeededRandom on it gives the
/// same draws for the same `first`.
Clock CountingClock(std::uint32_t first);

/// A RandomSource seeded from a Clock. The seed is mixed, so close seeds give unrelated draws.
class ClockSeededRandom : public RandomSource
{
public:
    explicit ClockSeededRandom(Clock clock = SteadyClockNanoseconds);

    void reseed() override;
    std::int32_t below(std::int32_t bound) override;

private:
    Clock m_clock;
    std::uint64_t m_state = 0;
};

/// Re-seeds `random` from its clock, draws R below `maximum` and returns
/// minimum + (R rem (maximum - minimum + 1)) in 32-bit arithmetic.
/// Throws numora::Error("Division by zero") when maximum - minimum + 1 is 0.
std::int32_t RandomBetween(RandomSource& random, std::int32_t minimum, std::int32_t maximum);

} // namespace numora
