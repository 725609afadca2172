// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <vector>

namespace numora::worksheet {

/// The operations in their first order, each once.
std::vector<Operation> DistinctOperations(const std::vector<Operation>& operations);

/// Every sequence of `length` signs from `operations`, the first sign varying slowest.
std::vector<std::vector<Operation>> SignSequences(
    const std::vector<Operation>& operations, int length);

} // namespace numora::worksheet
