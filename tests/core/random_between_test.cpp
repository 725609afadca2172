// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/random.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

namespace {

using numora::RandomBetween;

// Every result over all equally likely draws R below the maximum, counted.
std::map<std::int32_t, int> Spread(std::int32_t minimum, std::int32_t maximum)
{
    std::map<std::int32_t, int> counts;
    for (std::int32_t r = 0; r < maximum; ++r) {
        std::vector<std::string> log;
        ScriptedRandom random(log, { r });
        ++counts[RandomBetween(random, minimum, maximum)];
        // One re-seed, then one draw below the maximum, on every call.
        EXPECT_EQ(log, (std::vector<std::string> { "reseed", "below " + std::to_string(maximum) }));
    }
    return counts;
}

std::map<std::int32_t, int> Counts(std::int32_t from, std::int32_t to, int count)
{
    std::map<std::int32_t, int> counts;
    for (std::int32_t v = from; v <= to; ++v)
        counts[v] = count;
    return counts;
}

// The result is minimum + (R rem d), not a uniform draw on minimum to maximum: the uneven
// spread is the behaviour.
TEST(RandomBetween, KeepsTheRemainderSpread)
{
    auto expected = Counts(10, 18, 2);
    expected.merge(Counts(19, 30, 1));
    EXPECT_EQ(Spread(10, 30), expected);

    EXPECT_EQ(Spread(0, 10), Counts(0, 9, 1)); // the maximum itself never comes up
    EXPECT_EQ(Spread(1, 30), Counts(1, 30, 1));
    EXPECT_EQ(Spread(-5, 5), Counts(-5, -1, 1));
    EXPECT_EQ(Spread(5, 5), Counts(5, 5, 5));
    EXPECT_EQ(Spread(10, 5),
        (std::map<std::int32_t, int> { { 10, 2 }, { 11, 1 }, { 12, 1 }, { 13, 1 } }));
    EXPECT_EQ(Spread(0, 3), Counts(0, 2, 1)); // sign index of the first mode never reaches 3
    EXPECT_EQ(Spread(0, 4), Counts(0, 3, 1));
}

TEST(RandomBetween, FailsWhenTheRangeSizeIsZero)
{
    std::vector<std::string> log;
    ScriptedRandom random(log, { 3 });
    try {
        RandomBetween(random, 6, 5);
        FAIL();
    } catch (const numora::Error& error) {
        EXPECT_STREQ(error.what(), "Division by zero");
    }
    // Wrapping bounds give a zero size too.
    EXPECT_THROW(RandomBetween(random, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max()),
        numora::Error);
}

// A negative maximum can be pasted into the box; it must give some integer, not a failure.
TEST(RandomBetween, NegativeMaximumGivesAnIntegerWithTheRealGenerator)
{
    std::uint32_t tick = 0;
    numora::ClockSeededRandom random([&tick] { return ++tick; });
    for (std::int32_t minimum : { -10, 0, 1, 5 }) {
        for (int i = 0; i < 100; ++i)
            EXPECT_NO_THROW(RandomBetween(random, minimum, -3));
    }
    EXPECT_NO_THROW(RandomBetween(random, std::numeric_limits<std::int32_t>::min(), -1));
    // Also for extreme scripted draws, where the remainder must not overflow.
    std::vector<std::string> log;
    ScriptedRandom scripted(log, { std::numeric_limits<std::int32_t>::min() });
    EXPECT_EQ(RandomBetween(scripted, 1, -1), 1);
}

TEST(ClockSeededRandom, DrawsUniformlyBelowTheBoundAndReseedsFromTheClock)
{
    std::uint32_t tick = 1000;
    numora::ClockSeededRandom random([&tick] { return tick; });
    EXPECT_EQ(random.below(0), 0);

    std::map<std::int32_t, int> counts;
    for (int i = 0; i < 60000; ++i)
        ++counts[random.below(6)];
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 5);
    for (const auto& [value, count] : counts)
        EXPECT_NEAR(count, 10000, 600) << value; // about 6 standard deviations

    // The same clock reading repeats the draws; readings one tick apart give unrelated ones.
    const auto firstDraws = [&random] {
        random.reseed();
        std::vector<std::int32_t> draws;
        for (int i = 0; i < 8; ++i)
            draws.push_back(random.below(1'000'000));
        return draws;
    };
    const auto a = firstDraws();
    EXPECT_EQ(firstDraws(), a);
    ++tick;
    const auto b = firstDraws();
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NE(a[i], b[i]);
}

} // namespace
