// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_largest_problems.h"

#include "core/compare_numbers.h"
#include "core/fraction_space.h"
#include "core/operation_lists.h"
#include "core/worksheet_decimal_space.h"
#include "core/worksheet_expression.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_range.h"

#include <algorithm>
#include <optional>

namespace numora::worksheet {

namespace {

// The smallest and largest values an operand or a result may take: bounds, not always reached.
struct Span
{
    // 64 bits hold the products met before clipping: a result of 99999999 times an operand of 9999
    // is far beyond 32 bits.
    std::int64_t min = 0;
    std::int64_t max = 0;
};

// The multiples of `step` in `range`, from the first to the last. A range between two multiples,
// such as 11 to 14 with a step of 5, puts the first (15) above the last (10), and nullopt tells
// the caller that no operand exists.
std::optional<Span> Multiples(const Range& range, std::int32_t step)
{
    const Span span { FirstMultiple(range, step), LastMultiple(range, step) };
    if (span.max < span.min)
        return std::nullopt;
    return span;
}

// x op y over spans, its largest value bounded by the result range (every step keeps to it).
Span Apply(Operation operation, Span x, Span y, const Range& result)
{
    Span value;
    switch (operation) {
    case Operation::Add:
        value = { x.min + y.min, x.max + y.max };
        break;
    case Operation::Subtract:
        // The low end is 0 and not x.min - y.max, which may be negative: 5 to 20 less 3 to 8 gives
        // 0 to 17.
        value = { 0, x.max - y.min };
        break;
    case Operation::Multiply:
        value = { x.min * y.min, x.max * y.max };
        break;
    case Operation::Divide:
        // A divisor range that starts at 0 counts as starting at 1, which keeps this from dividing
        // by zero: 0 to 81 by 0 to 9 gives at most 81.
        value = { 0, x.max / std::max<std::int64_t>(y.min, 1) };
        break;
    }
    // Clipping both ends here also bounds the later steps of a chain, since they take this span as
    // an operand. With results of 0 to 100, 1 to 99 plus 1 to 99 goes from 2 to 198 down to 2 to
    // 100.
    value.min = std::max<std::int64_t>(value.min, result.min);
    value.max = std::min<std::int64_t>(value.max, result.max);
    return value;
}

// Tells + and - from × and ÷, the two ranks that decide which sign of a three-term chain is worked
// first.
bool Additive(Operation operation)
{
    return operation == Operation::Add || operation == Operation::Subtract;
}

// The largest first and second operands of a step whose value keeps to the result range.
std::pair<std::int64_t, std::int64_t> LargestOperands(
    Operation operation, Span x, Span y, const Range& result)
{
    // Each operand starts at the top of its range and is lowered to what the other one, at its
    // most favourable, leaves room for. The two are bounded apart, so together they may break the
    // result range: 1 to 99 plus 1 to 99 with results up to 50 gives 49 and 49. That is enough for
    // measuring digits.
    std::int64_t first = x.max;
    std::int64_t second = y.max;
    switch (operation) {
    case Operation::Add:
        first = std::min<std::int64_t>(first, result.max - y.min);
        second = std::min<std::int64_t>(second, result.max - x.min);
        break;
    case Operation::Subtract:
        // From x - y <= result.max follows x <= result.max + y, largest at y.max; from x - y >=
        // result.min follows y <= x - result.min, largest at x.max. For 1 to 100 less 1 to 20 with
        // results of 0 to 50, the first operand is at most 70 and the second stays at 20.
        first = std::min<std::int64_t>(first, result.max + y.max);
        second = std::min<std::int64_t>(second, x.max - result.min);
        break;
    case Operation::Multiply:
        // A partner that can be 0 sets no bound, because the product is then 0 whatever this
        // operand is; the test also avoids dividing by 0. With a partner from 2 and results up to
        // 100, the operand is at most 50.
        if (y.min > 0)
            first = std::min<std::int64_t>(first, result.max / y.min);
        if (x.min > 0)
            second = std::min<std::int64_t>(second, result.max / x.min);
        break;
    case Operation::Divide:
        // The quotient is rounded down, so the dividend may exceed result.max × divisor by a
        // remainder of up to divisor - 1. With results up to 10 and divisors up to 9, that is 11 ×
        // 9 - 1 = 98, or 10 remainder 8. The divisor keeps its range's maximum.
        first = std::min<std::int64_t>(first, (std::int64_t(result.max) + 1) * y.max - 1);
        break;
    }
    // A bound falls below 0 when, for example, the smallest partner of a sum already exceeds
    // result.max; 0 stands in for it.
    return { std::max<std::int64_t>(first, 0), std::max<std::int64_t>(second, 0) };
}

// Appends the problem once, or for the blank kind once for each operand with the blank there. The
// answer itself is not given a blank.
void AddWithBlanks(std::vector<Problem>& problems, Problem problem)
{
    if (problem.kind != ProblemKind::Blank) {
        problems.push_back(std::move(problem));
        return;
    }
    for (std::size_t place = 0; place < problem.operands.size(); ++place) {
        problem.blank = static_cast<int>(place);
        // Copied and not moved, since the next round needs the same problem with another blank.
        problems.push_back(problem);
    }
}

// A comparison of decimals or fractions at its widest: two numbers at the top of their ranges,
// with all their places or the largest numerator and denominator; a problem at its widest beside
// its own value and beside the widest number near it.
std::vector<Problem> LargestExactComparisons(const Section& section)
{
    std::vector<Problem> comparisons;
    // Starts from a copy of the whole left problem, so whatever else it carries is kept, and
    // replaces the kind, the blank and the right side. The returned pointer is into the vector and
    // holds only until the next call, so callers set further fields at once.
    const auto compared = [&](const Problem& left, const ExactNumber& right) {
        Problem comparison = left;
        comparison.kind = ProblemKind::Compare;
        comparison.blank = -1;
        comparison.rightOperands = { right };
        comparison.rightAnswer = right;
        comparisons.push_back(comparison);
        return &comparisons.back();
    };
    const auto number = [](const ExactNumber& value) {
        Problem side;
        side.operands = { value };
        side.answer = value;
        return side;
    };
    // Other sections give an empty list. One operand range serves both numbers, which is why
    // front() and back() are used below.
    const bool readable = section.terms == 2
        && (section.operands.size() == 1 || section.operands.size() == 2)
        && section.sides != CompareSides::ProblemProblem;
    if (!readable)
        return comparisons;
    Section sides = section;
    sides.kind = ProblemKind::Result;
    if (!section.decimals.empty()) {
        if (section.decimals.size() != 1 && section.decimals.size() != 2)
            return comparisons;
        const int places[2]
            = { compare_numbers::PlacesOf(section, 0), compare_numbers::PlacesOf(section, 1) };
        if (section.sides == CompareSides::NumberNumber) {
            Problem* widest
                = compared(number(ExactNumber::Decimal(section.operands.front().max, places[0])),
                    ExactNumber::Decimal(section.operands.back().max, places[1]));
            widest->sidePlaces = { places[0], places[1] };
            return comparisons;
        }
        // The number beside a problem is written to the finer of the two operands' places:
        // operands of 1 and 2 places give 2, and the distance added to the answer is counted in
        // hundredths.
        const int common = std::max(places[0], places[1]);
        const ExactNumber nearBy
            = ExactNumber::Decimal(std::int64_t(compare_numbers::NumbersBeside::NearBy), common);
        // The right number lies above the left answer by that distance, but is held to the top of
        // the result range.
        for (const Problem& left : LargestDecimalProblems(sides)) {
            const ExactNumber right
                = std::min(left.answer + nearBy, ExactNumber(section.result.max));
            compared(left, right)->sidePlaces = { 0, common };
        }
        return comparisons;
    }
    const Range& denominators = section.fractions.denominators;
    const std::int64_t d = denominators.max;
    // With a largest denominator of 20 this is 19/20, or 39/20 where improper fractions are
    // allowed. Neither d - 1 nor 2d - 1 shares a factor with d, so the fraction cannot be reduced
    // to fewer digits.
    const ExactNumber widest = ExactNumber::Fraction(
        section.fractions.improper ? 2 * d - 1 : d - 1, std::max<std::int64_t>(d, 1));
    if (section.sides == CompareSides::NumberNumber) {
        // A denominator outside the limits gives no comparison.
        if (d >= limits::SmallestDenominator && d <= limits::LargestDenominator) {
            Problem left = number(widest);
            left.fractions = true;
            left.writtenDenominator = section.fractions.sameDenominator ? d : 0;
            compared(left, widest);
        }
        return comparisons;
    }
    // The widest left side may stand beside the widest value of another.
    const std::vector<Problem> lefts = LargestFractionProblems(sides);
    // Each left side is paired with the widest fraction and with the answer of every left side,
    // its own included: 3 problems give 3 × 4 = 12 comparisons.
    std::vector<ExactNumber> rights { widest };
    for (const Problem& left : lefts)
        rights.push_back(left.answer);
    for (const Problem& left : lefts) {
        for (const ExactNumber& right : rights)
            compared(left, right);
    }
    return comparisons;
}

// A comparison's sides at their widest: the largest problems of the section (every division
// exact), a number beside a problem as large as the result range allows, two numbers at the top
// of their operand ranges.
std::vector<Problem> LargestComparisons(const Section& section)
{
    std::vector<Problem> comparisons;
    // Builds the comparison from operands, signs and answers only; other fields of the two sides
    // are not carried over.
    const auto compared = [&](const Problem& left, const Problem& right) {
        Problem comparison;
        comparison.kind = ProblemKind::Compare;
        comparison.operands = left.operands;
        comparison.operations = left.operations;
        comparison.answer = left.answer;
        comparison.rightOperands = right.operands;
        comparison.rightOperations = right.operations;
        comparison.rightAnswer = right.answer;
        comparisons.push_back(std::move(comparison));
    };
    const auto number = [](std::int64_t value) {
        Problem side;
        side.operands = { value };
        side.answer = value;
        return side;
    };
    if (!section.decimals.empty() || section.fractions.enabled)
        return LargestExactComparisons(section);
    // front() and back() below need at least one range, and the multiples need a step above 0.
    if (section.operands.empty() || section.step <= 0)
        return comparisons;
    if (section.sides == CompareSides::NumberNumber) {
        const std::optional<Span> left = Multiples(section.operands.front(), section.step);
        const std::optional<Span> right = Multiples(section.operands.back(), section.step);
        if (left && right)
            compared(number(left->max), number(right->max));
        return comparisons;
    }
    Section sides = section;
    // LargestProblems sends an unlisted section of the Compare kind back to this function, so the
    // kind has to change before the call below or the two would call each other without end.
    sides.kind = ProblemKind::Result;
    sides.remainder = RemainderRule::None;
    if (sides.terms != 2)
        return comparisons;
    const std::vector<Problem> problems = LargestProblems(sides);
    for (const Problem& left : problems) {
        if (section.sides == CompareSides::ProblemNumber) {
            compared(left, number(section.result.max));
            continue;
        }
        // Every problem stands beside every other and beside itself, so four signs give 16
        // comparisons.
        for (const Problem& right : problems)
            compared(left, right);
    }
    return comparisons;
}

// Chains of three or four terms with brackets or without: every way of writing each
// combination of signs that the section's bracket rule allows, its operands at their largest.
void AddBracketProblems(
    std::vector<Problem>& problems, const Section& section, const std::vector<Span>& operands)
{
    const std::vector<Operation> operations = DistinctOperations(section.operations);
    const std::vector<std::vector<Operation>> combinations
        = SignSequences(operations, section.terms - 1);
    const std::vector<Expression> shapes = ExpressionShapes(section.terms);
    for (const auto& signs : combinations) {
        // Divisions within a chain are exact, so a section that asks for remainders has no chain
        // with ÷ in it.
        if (section.remainder == RemainderRule::Some
            && std::find(signs.begin(), signs.end(), Operation::Divide) != signs.end())
            continue;
        for (const Expression& shape : shapes) {
            Problem problem;
            problem.kind = section.kind;
            problem.operations = signs;
            // The brackets follow from the shape and the signs together: a - b - c worked from the
            // left needs none, while the shape that works b - c first becomes a - (b - c). The
            // rule None keeps only the former, Some only the latter, and any other rule both.
            problem.brackets = NeededBrackets(shape, signs);
            if ((section.brackets == BracketRule::None && !problem.brackets.empty())
                || (section.brackets == BracketRule::Some && problem.brackets.empty()))
                continue;
            // Runs parallel to shape.nodes. Children are listed before parents, so both sides'
            // spans are already here when an inner node is reached, and the root's span ends up
            // last, to be read as the answer.
            std::vector<Span> values;
            for (const Expression::Node& node : shape.nodes) {
                values.push_back(node.isLeaf()
                        ? operands[std::size_t(node.index)]
                        : Apply(signs[std::size_t(node.index)], values[std::size_t(node.left)],
                            values[std::size_t(node.right)], section.result));
            }
            // Operands stay at the top of their own ranges and are not narrowed by the result
            // range, which gives an upper bound.
            for (const Span& operand : operands)
                problem.operands.push_back(operand.max);
            problem.answer = std::max<std::int64_t>(values.back().max, 0);
            AddWithBlanks(problems, std::move(problem));
        }
    }
}

} // namespace

std::vector<Problem> LargestProblems(const Section& section)
{
    // This comes before the test for fractions because LargestComparisons sorts out decimals and
    // fractions itself. A listed section passes both tests and gets the empty list further down.
    if (section.kind == ProblemKind::Compare && section.listed.empty())
        return LargestComparisons(section);
    if (section.listed.empty() && UsesFractions(section))
        return LargestFractionProblems(section);
    std::vector<Problem> problems;
    // The operands have either one range that all terms share or one range for each term.
    const bool readable = section.terms >= 2 && section.terms <= 4 && section.step > 0
        && (section.operands.size() == 1 || section.operands.size() == std::size_t(section.terms));
    if (!section.listed.empty() || !readable)
        return problems;
    if (!section.decimals.empty())
        return LargestDecimalProblems(section);
    std::vector<Span> operands;
    for (int i = 0; i < section.terms; ++i) {
        const Range& range = section.operands.size() == 1 ? section.operands.front()
                                                          : section.operands[std::size_t(i)];
        const std::optional<Span> span = Multiples(range, section.step);
        if (!span)
            return problems; // no operand at all: the section allows no problem
        operands.push_back(*span);
    }
    // Four terms take this way even without brackets, as the loops at the end handle exactly
    // three.
    if (section.terms == 4 || section.brackets != BracketRule::None) {
        AddBracketProblems(problems, section, operands);
        return problems;
    }
    const std::vector<Operation> operations = DistinctOperations(section.operations);
    const Range& result = section.result;
    if (section.terms == 2) {
        for (Operation operation : operations) {
            Problem problem;
            problem.kind = section.kind;
            problem.operations = { operation };
            // Operands and answer are bounded separately and need not form a true equation: the
            // operands may be 49 and 49 beside an answer of 50.
            const auto [first, second]
                = LargestOperands(operation, operands[0], operands[1], result);
            problem.operands = { first, second };
            problem.answer = Apply(operation, operands[0], operands[1], result).max;
            // A remainder is below the divisor and no larger than the dividend: 0 to 100 divided
            // by 2 to 9 leaves at most 8.
            if (operation == Operation::Divide && section.remainder != RemainderRule::None)
                problem.remainder
                    = std::max<std::int64_t>(std::min(operands[1].max - 1, operands[0].max), 0);
            AddWithBlanks(problems, std::move(problem));
        }
        return problems;
    }
    // A chain: × and ÷ bind first, otherwise left to right; every division in it is exact.
    for (Operation first : operations) {
        for (Operation second : operations) {
            if ((first == Operation::Divide || second == Operation::Divide)
                && section.remainder == RemainderRule::Some)
                continue;
            // Only + or - followed by × or ÷ works the right pair first, as in 2 + 3 × 4; the
            // other pairs of signs go from the left. The inner step is clipped to the result range
            // too, because intermediate results must keep to it.
            const bool secondBindsFirst = Additive(first) && !Additive(second);
            const Span answer = secondBindsFirst
                ? Apply(first, operands[0], Apply(second, operands[1], operands[2], result), result)
                : Apply(
                    second, Apply(first, operands[0], operands[1], result), operands[2], result);
            Problem problem;
            problem.kind = section.kind;
            problem.operations = { first, second };
            problem.operands = { operands[0].max, operands[1].max, operands[2].max };
            problem.answer = std::max<std::int64_t>(answer.max, 0);
            AddWithBlanks(problems, std::move(problem));
        }
    }
    return problems;
}

} // namespace numora::worksheet
