// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/str_to_int.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

using numora::Error;
using numora::StrToInt;

// Checks which texts StrToInt turns into a 32-bit integer and which it refuses. Accepted texts sit
// in one table beside their expected values, refused texts in another, and the refusal test builds
// the expected message from the text itself. IntToStr is checked on its own with three values.
struct Accepted
{
    const char* text;
    std::int32_t value;
};

// GoogleTest prints a failing parameter through this operator; the quotes keep leading spaces
// visible.
std::ostream& operator<<(std::ostream& out, const Accepted& c)
{
    return out << "'" << c.text << "'";
}

class StrToIntAccepts : public testing::TestWithParam<Accepted>
{
};

TEST_P(StrToIntAccepts, GivesTheValue)
{
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

// A sign applies after the hexadecimal pattern is read: $FFFFFFFF is already -1, and -$10 is -16.
// Leading zeros do not use up the eight digits.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntAccepts,
    testing::Values(Accepted { "0", 0 }, Accepted { "30", 30 }, Accepted { "007", 7 },
        Accepted { "   42", 42 }, Accepted { "+5", 5 }, Accepted { "-5", -5 }, Accepted { "-0", 0 },
        Accepted { "2147483647", 2147483647 },
        Accepted { "-2147483648", std::numeric_limits<std::int32_t>::min() },
        Accepted { "000000000000002147483647", 2147483647 },
        // Hexadecimal: a 32-bit pattern of up to eight significant digits.
        Accepted { "$10", 16 }, Accepted { "x1f", 31 }, Accepted { "X1F", 31 },
        Accepted { "0x7fffffff", 2147483647 }, Accepted { "0XfF", 255 },
        Accepted { "$FFFFFFFF", -1 },
        Accepted { "$80000000", std::numeric_limits<std::int32_t>::min() },
        Accepted { "-$10", -16 }, Accepted { "+0x10", 16 },
        Accepted { " -$80000000", std::numeric_limits<std::int32_t>::min() },
        Accepted { "$0000000000FFFFFFFF", -1 }, Accepted { "$0", 0 }));

class StrToIntRefuses : public testing::TestWithParam<const char*>
{
};

// The message quotes the whole text unchanged, spaces and all.
TEST_P(StrToIntRefuses, NamesTheWholeText)
{
    const std::string text = GetParam();
    try {
        StrToInt(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// 2147483648 and -2147483649 lie one past each end of the range, and $100000000 has nine
// significant digits. Leading spaces pass in the table above, but a leading tab or a space after
// the sign or the number does not.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntRefuses,
    testing::Values("", " ", "+", "-", "30.", "5 ", "- 5", "+-5", "--5", "1e3", "2147483648",
        "-2147483649", "99999999999999999999", "\t5", "$", "0x", "x", "$100000000", "$G", "0x-1",
        "$ 1", "0b1", "５", "题目", "Label1", "12+5"));

TEST(StrToInt, IntToStrWritesPlainDecimal)
{
    EXPECT_EQ(numora::IntToStr(0), "0");
    EXPECT_EQ(numora::IntToStr(-17), "-17");
    EXPECT_EQ(numora::IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

} // namespace
