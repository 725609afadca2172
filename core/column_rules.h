// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace numora::worksheet {

/// Whether some column of the written addition x+y carries (进位); x, y >= 0.
bool AnyColumnCarries(std::int64_t x, std::int64_t y);

/// Whether some column of the written subtraction minuend-subtrahend borrows (退位);
/// minuend >= subtrahend >= 0.
bool AnyColumnBorrows(std::int64_t minuend, std::int64_t subtrahend);

} // namespace numora::worksheet
