// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// Splits `count` problems by `weights` (each at least 1): each part gets its exact share
/// count × weight / total rounded down, and the parts with the largest remainders one more each
/// until the parts sum to `count`. Among equal remainders `random` chooses, so with equal
/// weights the parts that get the extra one are drawn.
std::vector<int> SplitByWeight(
    const std::vector<std::uint64_t>& weights, int count, WorksheetRandom& random);

/// The most that SplitByWeight can give each part, whatever `random` chooses.
std::vector<int> LargestShares(const std::vector<std::uint64_t>& weights, int count);

} // namespace numora::worksheet
