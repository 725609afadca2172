// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/exact_number.h"

namespace numora::worksheet {

/// How the left side of a comparison (比大小) stands to the right: the sign the pupil writes
/// in its ○.
enum class Comparison { Less, Equal, Greater };

/// The one place two sides are compared, for composing, writing and checking alike.
Comparison Compare(const ExactNumber& left, const ExactNumber& right);

/// "<", "=" or ">".
const char* ComparisonSymbol(Comparison comparison);

} // namespace numora::worksheet
