// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/column_rules.h"

namespace numora::worksheet {

bool AnyColumnCarries(std::int64_t x, std::int64_t y)
{
    // The first carry comes from a column whose own digits reach 10; without one, none follows.
    for (; x > 0 || y > 0; x /= 10, y /= 10) {
        if (x % 10 + y % 10 >= 10)
            return true;
    }
    return false;
}

bool AnyColumnBorrows(std::int64_t minuend, std::int64_t subtrahend)
{
    // The first borrow comes from a column whose minuend digit is the smaller; without one, none
    // follows.
    for (; subtrahend > 0; minuend /= 10, subtrahend /= 10) {
        if (minuend % 10 < subtrahend % 10)
            return true;
    }
    return false;
}

} // namespace numora::worksheet
