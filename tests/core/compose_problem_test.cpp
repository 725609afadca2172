// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compose_problem.h"
#include "core/compose_sheet.h"
#include "core/error.h"
#include "tests/support/fake_settings.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using numora::ComposeProblem;
using numora::Mode;
using numora::Setting;
using Log = std::vector<std::string>;

// Each operand reads the maximum then the minimum box afresh and then draws; the buttons are
// asked in their order, each selected one drawing a sign.
TEST(ComposeProblem, ReadsAndDrawsInOrder)
{
    Log log;
    FakeSettings settings(log);
    ScriptedRandom random(log, { 2, 7, 0 }); // x = 1 + 2, y = 1 + 7, sign "+"
    EXPECT_EQ(ComposeProblem(settings, random), "3+8=");
    EXPECT_EQ(log,
        (Log { "max", "min", "reseed", "below 30", "max", "min", "reseed", "below 30", "add-sub?",
            "reseed", "below 3", "four?" }));

    log.clear();
    settings.fourOperations = true;
    random.values = { 6, 1, 3 };
    EXPECT_EQ(ComposeProblem(settings, random), "7/2=");
    EXPECT_EQ(log,
        (Log { "max", "min", "reseed", "below 30", "max", "min", "reseed", "below 30", "add-sub?",
            "four?", "reseed", "below 4" }));
}

struct SignCase
{
    Mode mode;
    std::int32_t x, y, signDraw;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const SignCase& c)
{
    return out << c.text;
}

class ComposeProblemSigns : public testing::TestWithParam<SignCase>
{
};

TEST_P(ComposeProblemSigns, WritesTheLargerOperandFirstInADifference)
{
    const SignCase& c = GetParam();
    Log log;
    FakeSettings settings(log);
    settings.fourOperations = c.mode == Mode::FourOperations;
    settings.texts[Setting::Minimum] = "0"; // the operand is the draw itself
    ScriptedRandom random(log, { c.x, c.y, c.signDraw });
    EXPECT_EQ(ComposeProblem(settings, random), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, ComposeProblemSigns,
    testing::Values(SignCase { Mode::AddSubtract, 3, 8, 0, "3+8=" },
        SignCase { Mode::AddSubtract, 3, 8, 1, "8-3=" },
        SignCase { Mode::AddSubtract, 8, 3, 1, "8-3=" },
        SignCase { Mode::AddSubtract, 4, 4, 1, "4-4=" },
        SignCase { Mode::AddSubtract, 3, 8, 2, "3+8=" },
        SignCase { Mode::FourOperations, 3, 8, 1, "8-3=" },
        SignCase { Mode::FourOperations, 3, 8, 2, "3*8=" },
        SignCase { Mode::FourOperations, 8, 3, 3, "8/3=" },
        SignCase { Mode::FourOperations, 0, 0, 3, "0/0=" }));

struct FailureCase
{
    const char* minimum;
    const char* maximum;
    const char* message;
    std::size_t drawsBeforeFailure;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << "min '" << c.minimum << "' max '" << c.maximum << "'";
}

class ComposeProblemFailures : public testing::TestWithParam<FailureCase>
{
};

// A failure composes nothing; the maximum converts first, so it names the failure when both
// boxes are bad.
TEST_P(ComposeProblemFailures, FailsWithTheMessage)
{
    const FailureCase& c = GetParam();
    Log log;
    FakeSettings settings(log);
    settings.texts[Setting::Minimum] = c.minimum;
    settings.texts[Setting::Maximum] = c.maximum;
    ScriptedRandom random(log);
    try {
        ComposeProblem(settings, random);
        FAIL();
    } catch (const numora::Error& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "reseed"), static_cast<long>(c.drawsBeforeFailure));
}

INSTANTIATE_TEST_SUITE_P(Table, ComposeProblemFailures,
    testing::Values(FailureCase { "1", "30.", "'30.' is not a valid integer value", 0 },
        FailureCase { "1", "", "'' is not a valid integer value", 0 },
        FailureCase { "x", "y", "'y' is not a valid integer value", 0 },
        FailureCase { " 1 ", "30", "' 1 ' is not a valid integer value", 0 },
        FailureCase { "6", "5", "Division by zero", 1 }));

// A sheet re-seeds once before its first row, then composes rows 1 to 30 in order; a failure in
// any row gives no sheet at all.
TEST(ComposeSheet, ReseedsOnceThenComposesThirtyRowsInOrder)
{
    Log log;
    FakeSettings settings(log);
    ScriptedRandom random(log);
    for (int row = 1; row <= 30; ++row)
        random.queue({ row - 1, 0, 0 });
    const numora::SheetProblems sheet = numora::ComposeSheet(settings, random);
    for (int row = 1; row <= 30; ++row)
        EXPECT_EQ(sheet[static_cast<std::size_t>(row - 1)], std::to_string(row) + "+1=");
    EXPECT_EQ(log.front(), "reseed");
    EXPECT_EQ(log[1], "max");
    EXPECT_EQ(std::count(log.begin(), log.end(), "reseed"), 1 + 30 * 3);

    settings.texts[Setting::Maximum] = "x";
    EXPECT_THROW(numora::ComposeSheet(settings, random), numora::Error);
}

// A counting clock makes the real generator repeat its draws for the same first reading, and
// only for it: the same seed gives the same sheet.
TEST(ComposeSheet, CountingClockRepeatsTheSheet)
{
    FakeSettings settings;
    const auto sheet = [&](std::uint32_t seed) {
        numora::ClockSeededRandom random(numora::CountingClock(seed));
        return numora::ComposeSheet(settings, random);
    };
    EXPECT_EQ(sheet(42), sheet(42));
    EXPECT_NE(sheet(42), sheet(43));
}

// Draws from the real generator stay in the range and both modes give their signs.
TEST(ComposeProblem, RealGeneratorStaysInRange)
{
    Log log;
    FakeSettings settings(log);
    settings.texts[Setting::Minimum] = "10";
    settings.texts[Setting::Maximum] = "5";
    numora::ClockSeededRandom random;
    std::set<char> signs;
    for (int i = 0; i < 2000; ++i) {
        settings.fourOperations = i % 2 == 0;
        const std::string text = ComposeProblem(settings, random);
        const auto sign = text.find_first_of("+-*/");
        ASSERT_NE(sign, std::string::npos);
        signs.insert(text[sign]);
        const int x = std::stoi(text.substr(0, sign));
        const int y = std::stoi(text.substr(sign + 1));
        EXPECT_TRUE(x >= 10 && x <= 13 && y >= 10 && y <= 13) << text;
        EXPECT_EQ(text.back(), '=');
    }
    EXPECT_EQ(signs, (std::set<char> { '+', '-', '*', '/' }));
}

} // namespace
