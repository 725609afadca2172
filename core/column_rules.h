// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/exact_number.h"

namespace numora::worksheet {

/// Whether some column of the written addition x+y carries (进位), the numbers written one
/// under the other with their decimal points aligned, decimal columns included (2.5+1.7 carries
/// from the tenths); a whole number is the case without decimal places. x, y >= 0, each a whole
/// number or a terminating decimal (numora::Error otherwise).
bool AnyColumnCarries(const ExactNumber& x, const ExactNumber& y);

/// Whether some column of the written subtraction minuend-subtrahend borrows (退位), aligned
/// the same way: 3.4-1.25 borrows in the hundredths, where 3.4 has an unwritten 0.
/// minuend >= subtrahend >= 0, each a whole number or a terminating decimal.
bool AnyColumnBorrows(const ExactNumber& minuend, const ExactNumber& subtrahend);

} // namespace numora::worksheet
