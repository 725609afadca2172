// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_limits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace numora::worksheet {

/// How a problem is set: "12+5=", a blank to fill ("3+（ ）=7"), written in columns (竖式), two
/// sides to compare with >, < or = (比大小, "35+8○42"), or worked step by step on lines of its
/// own (脱式计算: "(36+24)÷5", "=60÷5", "=12"). 约分 (Reduce: "6/8=" to write in lowest terms) and
/// 通分 (CommonDenominator: "1/2和1/3" to write over their least common denominator) take
/// fractions from the section's `fractions` rules.
enum class ProblemKind { Result, Blank, Vertical, Compare, Stepwise, Reduce, CommonDenominator };

/// The four operations, written + - × ÷.
enum class Operation { Add, Subtract, Multiply, Divide };

/// Whether the written columns of an addition may carry (or of a subtraction may borrow):
/// either way, never, or at least one column.
enum class ColumnRule { Any, None, Some };

/// Whether a division leaves a remainder: never, always (at least 1), or either way.
enum class RemainderRule { None, Some, Any };

/// A field of a sheet's header, printed with a line to write on.
enum class HeaderField { Name, Class, Date, TimeTaken, Score, StudentNumber, ParentSignature };

/// What stands on each side of a comparison's ○: a problem of the section and a number
/// ("35+8○42"), two problems ("35+8○50-7"), or two numbers ("35○53").
enum class CompareSides { ProblemNumber, ProblemProblem, NumberNumber };
/// Whether the problems of three or four terms have brackets: never (× and ÷ first, then left to
/// right), every one, or half of them (within one on a sheet).
enum class BracketRule { None, Some, Any };

/// How many of a section's problems take `operation`, relative to the other operations' weights.
struct OperationWeight
{
    Operation operation = Operation::Add;
    /// 1 to limits::LargestWeight.
    int weight = 1;

    friend bool operator==(const OperationWeight&, const OperationWeight&) = default;
};

/// Whole numbers from min to max, both included.
struct Range
{
    std::int32_t min = 0;
    std::int32_t max = limits::LargestOperand;

    friend bool operator==(const Range&, const Range&) = default;
};

/// How an answer above 1 that is not whole is written: 带分数 1又1/4, or 假分数 5/4.
enum class FractionAnswer { Mixed, Improper };

/// Fractions as a section's operands (the kinds 约分 and 通分 take theirs from here too).
struct FractionRules
{
    /// The result and blank kinds set fractions instead of whole numbers.
    bool enabled = false;
    /// Every denominator lies in it, limits::SmallestDenominator to limits::LargestDenominator.
    Range denominators { 2, 12 };
    /// Every fraction of a problem written over one denominator (同分母, 2/4 as written), or
    /// each in lowest terms with denominators that differ (异分母).
    bool sameDenominator = false;
    /// Numerators up to twice the denominator (假分数 such as 5/4 as operands); else below it.
    bool improper = false;
    /// One operand may be a whole number from the section's `operands` (from 1): 2×3/4, 1-2/5.
    bool wholeOperands = false;
    FractionAnswer answer = FractionAnswer::Mixed;

    friend bool operator==(const FractionRules&, const FractionRules&) = default;
};

/// One part of a sheet: what its problems are and how many of them each sheet holds.
///
/// In a chain of three terms every rule holds for each step, intermediate values included:
/// carry "some" asks every addition step to carry (borrow "some" every subtraction step to
/// borrow), and a step such as 8-8 inside 5+3-8 counts as trivial. A division inside a chain is
/// always exact, so remainder "some" allows no chain with ÷. A problem of the blank kind always
/// has a blank with exactly one answer: 0×0, or 3÷（ ）=0……3, are never set as blanks.
struct Section
{
    ProblemKind kind = ProblemKind::Result;
    /// Each problem (with three terms: each step) takes one of these. The operations share a
    /// sheet's problems equally, within one; in chains, every allowed combination of two (++, +-,
    /// -+, --) does, leaving out a combination no chain of the section can take.
    std::vector<Operation> operations { Operation::Add };
    /// Shares by weight instead of equal ones: one weight for each of the operations (empty:
    /// equal). Each share is within one of count × weight / total weight, rounded so that the
    /// shares sum to count. In chains, a combination weighs the product of its two weights.
    std::vector<OperationWeight> mix {};
    /// 2 to 4; 3 or 4 for chains (× and ÷ bind first, unless brackets say otherwise).
    int terms = 2;
    /// One range for every operand, or one per operand; for ÷ the first is the dividend's.
    std::vector<Range> operands { Range {} };
    /// Every operand is a multiple of it.
    std::int32_t step = 1;
    /// The answer and every intermediate result lie in it; for ÷ it bounds the quotient.
    Range result { 0, limits::LargestOperand };
    ColumnRule carry = ColumnRule::Any;
    ColumnRule borrow = ColumnRule::Any;
    RemainderRule remainder = RemainderRule::None;
    /// Leaves out +0, -0, ×0, ×1, ÷1, a-a and a÷a.
    bool avoidTrivial = false;
    /// Problems of this section on each sheet, limits::SmallestCount to limits::LargestCount.
    int count = 20;
    /// Printed above the section, UTF-8; may be empty.
    std::string heading;
    /// Problems set as listed rather than drawn, such as "12+5=" or "10÷13=" (see ListedProblem).
    /// When there are any, the section holds exactly these, in this order, on every sheet, and
    /// its other fields but the heading are not used.
    std::vector<std::string> listed {};
    /// Compare kind: what stands on each side of the ○.
    CompareSides sides = CompareSides::ProblemNumber;
    /// Brackets in chains of three or four terms: "(36+24)÷5", "120-[48-(2+6)]×3". A bracket
    /// always changes the order of working, and every division in a chain is exact.
    BracketRule brackets = BracketRule::None;
    /// Decimal operands: empty for whole numbers; otherwise the places of every operand (one
    /// value) or of each (one per operand), limits::SmallestDecimalPlaces to
    /// limits::LargestDecimalPlaces. Each operand then has exactly its places, the last not 0
    /// (2.5, never 2.0), and its range in `operands` counts units of its last place: [1, 99] with
    /// 1 place is 0.1 to 9.9. Two terms only; `step` is 1 and `remainder` none; `result` bounds
    /// the exact answer.
    std::vector<int> decimals {};
    /// For ÷ of decimals: the quotient ends within this many places, 0 to
    /// limits::LargestQuotientPlaces, and leaves no remainder.
    int quotientPlaces = limits::DefaultQuotientPlaces;
    /// Fractions instead of whole numbers; the result range then bounds the exact answer (通分:
    /// the common denominator).
    FractionRules fractions {};

    friend bool operator==(const Section&, const Section&) = default;
};

/// A worksheet: its title, its columns and its sections, printed in order on every sheet.
struct Design
{
    std::string title = "口算练习";
    /// 0: the layout chooses; otherwise 1 to limits::LargestColumns.
    int columns = 0;
    std::vector<Section> sections;
    /// The header's fields, in the order printed, none twice; empty for none.
    std::vector<HeaderField> fields { HeaderField::Name, HeaderField::Class, HeaderField::Date,
        HeaderField::TimeTaken, HeaderField::Score };

    friend bool operator==(const Design&, const Design&) = default;
};

} // namespace numora::worksheet
