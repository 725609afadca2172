// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_problem.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// The rules one step of a problem obeys (x op y), and the range of the operand a count leaves
/// free. A chain's intermediate value takes part as a fixed operand only.
struct StepRules
{
    Operation operation = Operation::Add;
    Range free { 0, limits::LargestOperand };
    std::int32_t step = 1;
    Range result { 0, limits::LargestOperand };
    ColumnRule carry = ColumnRule::Any;
    ColumnRule borrow = ColumnRule::Any;
    RemainderRule remainder = RemainderRule::None;
    bool avoidTrivial = false;
    /// Leaves out a free operand of 0 (where its problem would have no blank a pupil can fill
    /// with one answer).
    bool avoidFreeZero = false;
};

enum class FreeSide { Left, Right };

struct StepOutcome
{
    std::int64_t value = 0;
    std::int64_t remainder = 0;
};

/// x op y when it obeys every rule of `rules` except the operand ranges and steps; otherwise none.
std::optional<StepOutcome> ApplyStep(
    const StepRules& rules, std::int64_t x, std::int64_t y, bool checkTrivial = true);

/// x op y for a step that the counts found allowed. Throws EngineFault naming the step when it
/// breaks a rule after all.
StepOutcome AllowedStep(const StepRules& rules, std::int64_t x, std::int64_t y);

/// How many values v, multiples of the step in the free range with v <= upTo, make the step
/// (fixed op v, or v op fixed) obey its rules. Exact, without listing them: an interval from the
/// result range and a digit-by-digit count for the carry and borrow rules.
/// A free left side is supported for + and - only.
std::uint64_t CountFreeOperands(
    const StepRules& rules, std::int64_t fixed, FreeSide side, std::int64_t upTo);

/// An interval holding every value that CountFreeOperands counts (empty when lo > hi): the
/// free range narrowed by the result range.
std::pair<std::int64_t, std::int64_t> FreeOperandBounds(
    const StepRules& rules, std::int64_t fixed, FreeSide side);

/// The n-th (from 0) value that CountFreeOperands counts, in increasing order; n must be below
/// their count.
std::int64_t NthFreeOperand(
    const StepRules& rules, std::int64_t fixed, FreeSide side, std::uint64_t n);

/// The places of a problem's operands that a blank can take: those whose value the rest of the
/// problem fixes, so that the blank has exactly one answer.
std::vector<int> FillableBlanks(const Problem& problem);

/// Leaves one of FillableBlanks(problem) open, chosen by `random`. Throws EngineFault when the
/// problem has none, which the counts should have left out.
void ChooseBlank(Problem& problem, WorksheetRandom& random);

} // namespace numora::worksheet
