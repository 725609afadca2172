// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fraction_space.h"

#include "core/fraction_terms.h"
#include "core/worksheet_engine_fault.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_random.h"
#include "core/worksheet_step.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>

namespace numora::worksheet {

namespace {

// Lists the fraction problems a section allows once, up front, and rebuilds any one of them from
// its number. The FractionSpace constructor fills the operand lists first, then stores each
// allowed problem as a pair of operand indexes, closing a group by recording how many pairs exist
// so far. problemAt() finds the group from those recorded counts and computes the answer again
// from the operands, so no answers are stored. LargestFractionProblems() walks a whole space to
// pick the widest problems of each group.
bool Commutative(Operation operation)
{
    return operation == Operation::Add || operation == Operation::Multiply;
}

// Used both to admit a pair and to rebuild its problem, so the answer checked against the section
// is the answer given. The throw after the switch catches an operation outside the four cases.
ExactNumber Apply(Operation operation, const ExactNumber& a, const ExactNumber& b)
{
    switch (operation) {
    case Operation::Add:
        return a + b;
    case Operation::Subtract:
        return a - b;
    case Operation::Multiply:
        return a * b;
    case Operation::Divide:
        return a / b;
    }
    throw EngineFault("an operation without arithmetic");
}

// Both ends are included and the comparison is exact: with a maximum of 2, the value 2 passes and
// 5/2 does not.
bool InResult(const Section& section, const ExactNumber& value)
{
    return value >= ExactNumber(section.result.min) && value <= ExactNumber(section.result.max);
}

// The answer of a op b when the section allows the problem.
std::optional<ExactNumber> AllowedAnswer(
    const Section& section, Operation operation, const ExactNumber& a, const ExactNumber& b)
{
    if (section.avoidTrivial) {
        // Equal operands are trivial only where they cancel: 3/4 − 3/4 is 0 and 3/4 ÷ 3/4 is 1,
        // while 1/4 + 1/4 stays.
        const bool same
            = a == b && (operation == Operation::Subtract || operation == Operation::Divide);
        // Dividing by 1 is refused but dividing 1 is not: 1 ÷ 3/4 = 4/3 stays.
        const bool byOne = (operation == Operation::Multiply && (a == 1 || b == 1))
            || (operation == Operation::Divide && b == 1);
        if (same || byOne)
            return std::nullopt;
    }
    // A negative answer is refused whatever the section's minimum. 1/3 − 1/2 = −1/6 is dropped,
    // and 1/2 − 1/3 is tried as a pair of its own.
    const ExactNumber answer = Apply(operation, a, b);
    if (answer < 0 || !InResult(section, answer))
        return std::nullopt;
    return answer;
}

// Improper fractions stay below 2: over 4, numerators run to 7 with them and to 3 without.
std::int64_t LargestNumerator(const Section& section, std::int64_t denominator)
{
    return section.fractions.improper ? 2 * denominator - 1 : denominator - 1;
}

} // namespace

bool UsesFractions(const Section& section)
{
    return section.fractions.enabled || section.kind == ProblemKind::Reduce
        || section.kind == ProblemKind::CommonDenominator;
}

std::int64_t LeastCommonMultiple(std::int64_t a, std::int64_t b)
{
    // Dividing before multiplying keeps the intermediate no larger than the result: for 4 and 6, 4
    // / 2 * 6 = 12. Two zeros would divide by zero, hence the need for positive arguments.
    return a / std::gcd(a, b) * b;
}

FractionSpace::FractionSpace(const Section& section)
    : m_kind(section.kind)
    , m_mixedAnswer(section.fractions.answer == FractionAnswer::Mixed)
{
    // These two kinds build their own operand lists and ignore the section's operations.
    if (m_kind == ProblemKind::Reduce) {
        listReduce(section);
        return;
    }
    if (m_kind == ProblemKind::CommonDenominator) {
        listCommonDenominators(section);
        return;
    }
    const FractionRules& rules = section.fractions;
    for (std::int64_t d = rules.denominators.min; d <= rules.denominators.max; ++d) {
        for (std::int64_t n = 1; n <= LargestNumerator(section, d); ++n) {
            // Whole values such as 4/4 are left out. Without a shared denominator only lowest
            // terms count, so 2/4 does not repeat 1/2; with one, 2/4 is kept and remembers its 4,
            // so that 2/4 + 1/4 can be asked.
            if (n % d == 0 || (!rules.sameDenominator && std::gcd(n, d) != 1))
                continue;
            m_operands.push_back({ ExactNumber::Fraction(n, d), rules.sameDenominator ? d : 0 });
        }
    }
    if (rules.wholeOperands) {
        const Range wholes = section.operands.front();
        // Starting at 1 or above keeps 0 out, so with the positive fractions above no division
        // meets a zero divisor.
        for (std::int64_t w = std::max<std::int64_t>(wholes.min, 1); w <= wholes.max; ++w)
            m_wholes.push_back(w);
    }
    // An operation named twice would list its problems twice and open a second group for them. The
    // order of first appearance is kept.
    std::vector<Operation> operations;
    for (Operation operation : section.operations) {
        if (std::find(operations.begin(), operations.end(), operation) == operations.end())
            operations.push_back(operation);
    }
    for (Operation operation : operations)
        listOperation(section, operation);
}

// Needs both operand lists complete: whole numbers are indexed after the fractions, so a fraction
// added later would shift their indexes.
void FractionSpace::listOperation(const Section& section, Operation operation)
{
    const bool commutative = Commutative(operation);
    const std::uint32_t fractions = std::uint32_t(m_operands.size());
    const auto allow = [&](std::uint32_t first, std::uint32_t second, bool swappable) {
        if (AllowedAnswer(section, operation, operandValue(first), operandValue(second)))
            m_pairs.push_back({ first, second, swappable });
    };
    for (std::uint32_t i = 0; i < fractions; ++i) {
        // A commutative operation starts at i, meeting each unordered pair once, a fraction with
        // itself included. Subtraction and division try both orders, as their answers differ.
        for (std::uint32_t j = commutative ? i : 0; j < fractions; ++j) {
            const Operand& a = m_operands[i];
            const Operand& b = m_operands[j];
            // A shared denominator is judged by the written one, since 2/4 is held as 1/2 and
            // would seem not to match 1/4. Otherwise the reduced denominators must differ, which
            // rules out 1/4 + 3/4.
            const bool fits = section.fractions.sameDenominator
                ? a.written == b.written
                : a.value.denominator() != b.value.denominator();
            if (fits)
                allow(i, j, commutative && i != j);
        }
    }
    for (std::uint32_t k = 0; k < m_wholes.size(); ++k) {
        const std::uint32_t whole = fractions + k;
        for (std::uint32_t f = 0; f < fractions; ++f) {
            // A whole number is paired only with fractions. Sums and products get one swappable
            // entry; 2 − 1/2 and 1/2 − 2 are tried separately.
            allow(whole, f, commutative);
            if (!commutative)
                allow(f, whole, false);
        }
    }
    m_groups.push_back({ operation });
    // Closes the group even if it gained no pairs, which keeps the begins one longer than the
    // groups, as groupEnd() requires.
    m_groupBegins.push_back(m_pairs.size());
}

void FractionSpace::listReduce(const Section& section)
{
    const Range& denominators = section.fractions.denominators;
    for (std::int64_t d = denominators.min; d <= denominators.max; ++d) {
        for (std::int64_t n = 1; n <= LargestNumerator(section, d); ++n) {
            // The reverse of the constructor's test: a fraction already in lowest terms leaves
            // nothing to reduce. 6/8 and 9/12 are both kept, as separate problems with the value
            // 3/4.
            if (n % d == 0 || std::gcd(n, d) == 1)
                continue;
            const ExactNumber value = ExactNumber::Fraction(n, d);
            if (!InResult(section, value))
                continue;
            // Pushed before the operand, while the size is still the index that the operand will
            // take.
            m_pairs.push_back({ std::uint32_t(m_operands.size()), 0, false });
            m_operands.push_back({ value, d });
        }
    }
    m_groups.push_back({});
    m_groupBegins.push_back(m_pairs.size());
}

void FractionSpace::listCommonDenominators(const Section& section)
{
    const Range& denominators = section.fractions.denominators;
    for (std::int64_t d = denominators.min; d <= denominators.max; ++d) {
        for (std::int64_t n = 1; n <= LargestNumerator(section, d); ++n) {
            if (n % d != 0 && std::gcd(n, d) == 1)
                m_operands.push_back({ ExactNumber::Fraction(n, d), 0 });
        }
    }
    for (std::uint32_t i = 0; i < m_operands.size(); ++i) {
        for (std::uint32_t j = i + 1; j < m_operands.size(); ++j) {
            const std::int64_t a = m_operands[i].value.denominator();
            const std::int64_t b = m_operands[j].value.denominator();
            // The result range limits the common denominator here, not a fraction's value: 1/4 and
            // 1/6 need 12 to lie within it.
            if (a != b && InResult(section, LeastCommonMultiple(a, b)))
                m_pairs.push_back({ i, j, true });
        }
    }
    m_groups.push_back({});
    m_groupBegins.push_back(m_pairs.size());
}

ExactNumber FractionSpace::operandValue(std::uint32_t index) const
{
    return index < m_operands.size() ? m_operands[index].value
                                     : ExactNumber(m_wholes[index - m_operands.size()]);
}

std::int64_t FractionSpace::operandWritten(std::uint32_t index) const
{
    return index < m_operands.size() ? m_operands[index].written : 0;
}

Problem FractionSpace::problemAt(std::uint64_t index, WorksheetRandom& random) const
{
    if (index >= m_pairs.size())
        throw EngineFault(
            "fraction problem " + std::to_string(index) + " of " + std::to_string(m_pairs.size()));
    // The first begin above the index belongs to the next group, so one back is the right one.
    // With begins 0, 5, 5, 9, index 5 gives group 2, passing over the empty group 1.
    const std::size_t group
        = std::size_t(std::upper_bound(m_groupBegins.begin(), m_groupBegins.end(), index)
            - m_groupBegins.begin() - 1);
    // A copy, so a swap leaves the list unchanged. The random source is used only for a swappable
    // pair, and before ChooseBlank() receives it; reordering these uses would change the problems
    // drawn.
    Pair pair = m_pairs[index];
    if (pair.swappable && random.below(2) == 1)
        std::swap(pair.first, pair.second);

    Problem problem;
    problem.kind = m_kind;
    problem.fractions = true;
    problem.mixedAnswer = m_mixedAnswer;
    problem.operations = m_groups[group];
    if (m_kind == ProblemKind::Reduce) {
        problem.operands = { operandValue(pair.first) };
        problem.answer = problem.operands.front();
        problem.writtenDenominator = operandWritten(pair.first);
        return problem;
    }
    problem.operands = { operandValue(pair.first), operandValue(pair.second) };
    // A whole operand reports 0, so the maximum picks the fraction's denominator: 2/4 + 1 gives 4.
    // It stays 0 when operands are in lowest terms.
    problem.writtenDenominator = std::max(operandWritten(pair.first), operandWritten(pair.second));
    if (m_kind == ProblemKind::CommonDenominator) {
        problem.answer = LeastCommonMultiple(
            problem.operands[0].denominator(), problem.operands[1].denominator());
        return problem;
    }
    problem.answer = Apply(problem.operations.front(), problem.operands[0], problem.operands[1]);
    if (m_kind == ProblemKind::Blank)
        ChooseBlank(problem, random);
    return problem;
}

namespace {

int Digits(std::int64_t value)
{
    return int(std::to_string(value).size());
}

// How wide the terms print stacked, in half digits: a fraction as wide as its longer number, a
// whole part beside it, a sign or bracket about a digit.
int StackedWidth(const std::vector<FractionTerm>& terms)
{
    int width = 0;
    for (const FractionTerm& term : terms) {
        const WrittenFraction& number = term.number;
        switch (term.type) {
        case FractionTerm::Type::Number:
            width += number.hasWhole ? 2 * Digits(number.whole) : 0;
            // A numerator of 0 means no fraction part. The mixed number 1 3/12 takes 2 + (2 × 2 +
            // 1) = 7, and brackets make it 11.
            width += number.numerator == 0
                ? 0
                : 2 * std::max(Digits(number.numerator), Digits(number.denominator)) + 1;
            width += term.bracketed ? 4 : 0;
            break;
        case FractionTerm::Type::Sign:
        case FractionTerm::Type::Blank:
            width += 2;
            break;
        }
    }
    return width;
}

} // namespace

std::vector<Problem> LargestFractionProblems(const Section& section)
{
    const Range& denominators = section.fractions.denominators;
    // Checked before the space is built, because its constructor loops over these ranges and may
    // read the first operand range.
    if (denominators.min < limits::SmallestDenominator
        || denominators.max > limits::LargestDenominator || section.operands.empty()
        || (section.fractions.wholeOperands
            && section.operands.front().max > limits::LargestWholeAmongFractions))
        return {};
    const FractionSpace space(section);
    WorksheetRandom random(0);
    std::vector<Problem> largest;
    for (std::size_t g = 0; g < space.groups().size(); ++g) {
        std::optional<Problem> longest;
        std::optional<Problem> longestAnswered;
        for (std::uint64_t i = space.groupBegin(g); i < space.groupEnd(g); ++i) {
            Problem problem = space.problemAt(i, random);
            // Clears any blank that problemAt() chose, so problems are compared with every operand
            // written out. The random order does not matter, since swapping operands leaves the
            // total width the same.
            problem.blank = -1;
            const auto wider = [&](const std::optional<Problem>& than, bool withAnswer) {
                return !than
                    || StackedWidth(FractionTerms(problem, withAnswer))
                    > StackedWidth(FractionTerms(*than, withAnswer));
            };
            if (wider(longest, false))
                longest = problem;
            if (wider(longestAnswered, true))
                longestAnswered = problem;
        }
        // The widest question need not have the widest answer, so both are kept. One problem may
        // win both and then appears twice.
        for (const std::optional<Problem>& problem : { longest, longestAnswered }) {
            if (!problem)
                continue;
            if (section.kind != ProblemKind::Blank) {
                largest.push_back(*problem);
                continue;
            }
            for (int place = 0; place < int(problem->operands.size()); ++place) {
                largest.push_back(*problem);
                largest.back().blank = place;
            }
        }
    }
    return largest;
}

} // namespace numora::worksheet
