// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operation_lists.h"

#include <algorithm>

namespace numora::worksheet {

// Prepares sign lists for building problems: repeats are dropped by searching what has been kept
// so far, and sequences are grown one sign at a time from a single empty one.
std::vector<Operation> DistinctOperations(const std::vector<Operation>& operations)
{
    std::vector<Operation> distinct;
    for (Operation operation : operations) {
        if (std::find(distinct.begin(), distinct.end(), operation) == distinct.end())
            distinct.push_back(operation);
    }
    return distinct;
}

std::vector<std::vector<Operation>> SignSequences(
    const std::vector<Operation>& operations, int length)
{
    std::vector<std::vector<Operation>> sequences { {} };
    for (int i = 0; i < length; ++i) {
        // Extending in order keeps the first sign slowest: + and - at length 2 give ++, +-, -+,
        // --. Length 0 leaves the one empty sequence.
        std::vector<std::vector<Operation>> longer;
        for (const auto& sequence : sequences) {
            for (Operation operation : operations) {
                longer.push_back(sequence);
                longer.back().push_back(operation);
            }
        }
        sequences = std::move(longer);
    }
    return sequences;
}

} // namespace numora::worksheet
