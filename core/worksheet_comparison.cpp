// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_comparison.h"

namespace numora::worksheet {

// Orders two exact numbers as Less, Equal or Greater, and turns such an outcome into the sign
// written for it.
Comparison Compare(const ExactNumber& left, const ExactNumber& right)
{
    if (left < right)
        return Comparison::Less;
    return left == right ? Comparison::Equal : Comparison::Greater;
}

const char* ComparisonSymbol(Comparison comparison)
{
    switch (comparison) {
    case Comparison::Less:
        return "<";
    case Comparison::Equal:
        return "=";
    case Comparison::Greater:
        return ">";
    }
    // Reached only by a value outside the three enumerators, since each case returns.
    return "?";
}

} // namespace numora::worksheet
