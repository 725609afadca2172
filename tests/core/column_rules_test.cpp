// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/column_rules.h"
#include "core/error.h"

#include <gtest/gtest.h>

namespace {

using numora::worksheet::AnyColumnBorrows;
using numora::worksheet::AnyColumnCarries;
using numora::worksheet::ExactNumber;

// Checks the two column predicates, for carrying in a sum and borrowing in a difference, against a
// table of number pairs with their expected answers. The parameterised test runs once per row, and
// a separate test covers a number that has no decimal columns at all.
ExactNumber Dec(std::int64_t units, int places)
{
    return ExactNumber::Decimal(units, places);
}

struct Columns
{
    const char* name;
    ExactNumber top;
    ExactNumber bottom;
    bool carries; // top + bottom
    bool borrows; // top - bottom
};

class ColumnRules : public testing::TestWithParam<Columns>
{
};

// The columns line up at the decimal point, an unwritten 0 standing where one number has fewer
// places; whole numbers are the case of no places.
TEST_P(ColumnRules, JudgeEveryColumnAlignedAtThePoint)
{
    const Columns& c = GetParam();
    EXPECT_EQ(AnyColumnCarries(c.top, c.bottom), c.carries);
    // The order of the addends must not matter, so the sum is asked both ways round. A difference
    // depends on its order and is asked one way.
    EXPECT_EQ(AnyColumnCarries(c.bottom, c.top), c.carries);
    EXPECT_EQ(AnyColumnBorrows(c.top, c.bottom), c.borrows);
}

// For 3.4 and 1.25 the columns are 3.40 and 1.25: no column sum reaches 10, but 0 hundredths is
// less than 5, so only the subtraction borrows.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnRules,
    testing::Values(Columns { "whole_units_carry", 15, 7, true, true },
        Columns { "whole_none", 35, 12, false, false },
        Columns { "whole_borrow_in_the_tens", 315, 62, false, true },
        Columns { "whole_zero_subtrahend", 40, 0, false, false },
        Columns { "tenths_carry", Dec(25, 1), Dec(17, 1), true, true },
        Columns { "tenths_none", Dec(25, 1), Dec(14, 1), false, false },
        Columns { "unwritten_hundredth_borrows", Dec(34, 1), Dec(125, 2), false, true },
        Columns { "fewer_places_below", Dec(345, 2), Dec(12, 1), false, false },
        Columns { "hundredths_carry_into_tenths", Dec(5, 2), Dec(5, 2), true, false },
        Columns { "decimal_and_whole", Dec(55, 1), 3, false, false },
        Columns { "whole_minus_decimal_borrows", 4, Dec(5, 1), false, true }),
    [](const testing::TestParamInfo<Columns>& info) { return info.param.name; });

TEST(ColumnRules, RefuseANumberWithoutColumns)
{
    // 1/3 has no ending decimal, so there are no digits to line up.
    EXPECT_THROW(AnyColumnCarries(ExactNumber::Fraction(1, 3), 1), numora::Error);
}

} // namespace
