// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/column_rules.h"

#include "core/error.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace numora::worksheet {

namespace {

bool WholeColumnsCarry(std::int64_t x, std::int64_t y)
{
    // The first carry comes from a column whose own digits reach 10; without one, none follows.
    for (; x > 0 || y > 0; x /= 10, y /= 10) {
        if (x % 10 + y % 10 >= 10)
            return true;
    }
    return false;
}

bool WholeColumnsBorrow(std::int64_t minuend, std::int64_t subtrahend)
{
    // The first borrow comes from a column whose minuend digit is the smaller; without one, none
    // follows.
    for (; subtrahend > 0; minuend /= 10, subtrahend /= 10) {
        if (minuend % 10 < subtrahend % 10)
            return true;
    }
    return false;
}

// Both numbers in units of their finer last place, so that their columns line up at the point.
std::pair<std::int64_t, std::int64_t> Aligned(const ExactNumber& x, const ExactNumber& y)
{
    const auto xPlaces = x.decimalPlaces();
    const auto yPlaces = y.decimalPlaces();
    if (!xPlaces || !yPlaces)
        throw Error("Columns are written for whole numbers and decimals only");
    const int places = std::max(*xPlaces, *yPlaces);
    const auto xUnits = x.scaledUnits(places);
    const auto yUnits = y.scaledUnits(places);
    if (!xUnits || !yUnits)
        throw Error("The number is too large to write in columns");
    return { *xUnits, *yUnits };
}

} // namespace

bool AnyColumnCarries(const ExactNumber& x, const ExactNumber& y)
{
    // Whole numbers, the engine's every step, need no aligning.
    if (x.isWhole() && y.isWhole())
        return WholeColumnsCarry(x.numerator(), y.numerator());
    const auto [xUnits, yUnits] = Aligned(x, y);
    return WholeColumnsCarry(xUnits, yUnits);
}

bool AnyColumnBorrows(const ExactNumber& minuend, const ExactNumber& subtrahend)
{
    if (minuend.isWhole() && subtrahend.isWhole())
        return WholeColumnsBorrow(minuend.numerator(), subtrahend.numerator());
    const auto [minuendUnits, subtrahendUnits] = Aligned(minuend, subtrahend);
    return WholeColumnsBorrow(minuendUnits, subtrahendUnits);
}

} // namespace numora::worksheet
