// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <cstdint>
#include <string>
#include <vector>

namespace numora::worksheet {

/// One composed problem with its answer.
struct Problem
{
    ProblemKind kind = ProblemKind::Result;
    /// 2 or 3, as written left to right.
    std::vector<std::int64_t> operands;
    /// 1 or 2: operations[i] stands between operands[i] and operands[i + 1].
    std::vector<Operation> operations;
    /// The value after "=" (the quotient for ÷).
    std::int64_t answer = 0;
    /// A division's remainder: 29÷4=7……1.
    std::int64_t remainder = 0;
    /// Blank kind: which operand is left open (its value is what the pupil writes); else -1.
    int blank = -1;

    friend bool operator==(const Problem&, const Problem&) = default;
};

/// The sign as printed: "+", "-", "×", "÷" (UTF-8).
const char* OperationSymbol(Operation operation);

/// The problem as printed on the sheet: "12+5=", "3+（ ）=7", "（ ）+4=7", "29÷4=", and a vertical
/// problem written across, "3×4÷2=".
std::string ProblemText(const Problem& problem);

/// The problem as on the answer page: "12+5=17", "3+（4）=7", "29÷4=7……1".
std::string AnswerText(const Problem& problem);

} // namespace numora::worksheet
