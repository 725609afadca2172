// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace numora::worksheet {

/// How the left side of a comparison (比大小) stands to the right: the sign the pupil writes
/// in its ○.
enum class Comparison { Less, Equal, Greater };

/// The one place two sides are compared, for composing, writing and checking alike.
Comparison Compare(std::int64_t left, std::int64_t right);

/// "<", "=" or ">".
const char* ComparisonSymbol(Comparison comparison);

} // namespace numora::worksheet
