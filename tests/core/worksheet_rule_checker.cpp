// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/worksheet_rule_checker.h"

#include "tests/core/fraction_rule_checker.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

using namespace numora::worksheet;

namespace {

struct Step
{
    Operation operation;
    std::int64_t left;
    std::int64_t right;
    std::int64_t value;
    std::int64_t remainder;
};

// The steps of the written problem in the order a pupil works them: × and ÷ first, from the
// left, then + and -, from the left. None when a step cannot be worked (a divisor of 0, a
// difference below 0, an inexact division inside a chain).
std::optional<std::vector<Step>> Work(
    const std::vector<std::int64_t>& operands, const std::vector<Operation>& operations)
{
    std::vector<std::int64_t> values = operands;
    std::vector<Operation> signs = operations;
    std::vector<Step> steps;
    const bool chain = operands.size() > 2;
    const auto work = [&](std::size_t i) -> bool {
        const std::int64_t x = values[i];
        const std::int64_t y = values[i + 1];
        Step step { signs[i], x, y, 0, 0 };
        switch (signs[i]) {
        case Operation::Add:
            step.value = x + y;
            break;
        case Operation::Subtract:
            step.value = x - y;
            if (step.value < 0)
                return false;
            break;
        case Operation::Multiply:
            step.value = x * y;
            break;
        case Operation::Divide:
            if (y == 0)
                return false;
            step.value = x / y;
            step.remainder = x - step.value * y;
            if (chain && step.remainder != 0)
                return false;
            break;
        }
        steps.push_back(step);
        values[i] = step.value;
        values.erase(values.begin() + static_cast<long>(i) + 1);
        signs.erase(signs.begin() + static_cast<long>(i));
        return true;
    };
    for (std::size_t i = 0; i < signs.size();) {
        if (signs[i] == Operation::Multiply || signs[i] == Operation::Divide) {
            if (!work(i))
                return std::nullopt;
        } else {
            ++i;
        }
    }
    while (!signs.empty()) {
        if (!work(0))
            return std::nullopt;
    }
    return steps;
}

// The operands of a problem of whole numbers; none when one of them is not whole.
std::optional<std::vector<std::int64_t>> Wholes(const std::vector<ExactNumber>& numbers)
{
    std::vector<std::int64_t> wholes;
    for (const ExactNumber& number : numbers) {
        if (number.denominator() != 1)
            return std::nullopt;
        wholes.push_back(number.numerator());
    }
    return wholes;
}

std::vector<int> Digits(std::int64_t value)
{
    std::vector<int> digits;
    do {
        digits.push_back(static_cast<int>(value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

// The written addition, column by column from the units, carrying into the next column.
bool Carries(std::int64_t x, std::int64_t y)
{
    const std::vector<int> a = Digits(x);
    const std::vector<int> b = Digits(y);
    int carry = 0;
    bool any = false;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int sum = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        carry = sum >= 10 ? 1 : 0;
        any = any || carry == 1;
    }
    return any;
}

// The written subtraction, column by column, borrowing from the next column.
bool Borrows(std::int64_t x, std::int64_t y)
{
    const std::vector<int> a = Digits(x);
    const std::vector<int> b = Digits(y);
    int borrow = 0;
    bool any = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int top = a[i] - borrow;
        const int bottom = i < b.size() ? b[i] : 0;
        borrow = top < bottom ? 1 : 0;
        any = any || borrow == 1;
    }
    return any;
}

bool Trivial(const Step& step)
{
    switch (step.operation) {
    case Operation::Add:
        return step.left == 0 || step.right == 0;
    case Operation::Subtract:
        return step.right == 0 || step.left == step.right;
    case Operation::Multiply:
        return step.left <= 1 || step.right <= 1;
    case Operation::Divide:
        return step.right == 1 || step.left == step.right;
    }
    return false;
}

const char* RuleName(ColumnRule rule)
{
    return rule == ColumnRule::None ? "none" : "some";
}

// The arithmetic rules of the section, without the operand ranges; empty when all hold.
std::vector<std::string> StepViolations(const Section& section, const std::vector<Step>& steps)
{
    std::vector<std::string> violations;
    for (const Step& step : steps) {
        const std::string text = std::to_string(step.left) + OperationSymbol(step.operation)
            + std::to_string(step.right);
        if (step.value < section.result.min || step.value > section.result.max)
            violations.push_back(text + " leaves the result range");
        if (step.operation == Operation::Add && section.carry != ColumnRule::Any
            && Carries(step.left, step.right) != (section.carry == ColumnRule::Some))
            violations.push_back(text + " breaks carry " + RuleName(section.carry));
        if (step.operation == Operation::Subtract && section.borrow != ColumnRule::Any
            && Borrows(step.left, step.right) != (section.borrow == ColumnRule::Some))
            violations.push_back(text + " breaks borrow " + RuleName(section.borrow));
        if (step.operation == Operation::Divide && steps.size() == 1) {
            if (section.remainder == RemainderRule::None && step.remainder != 0)
                violations.push_back(text + " leaves a remainder");
            if (section.remainder == RemainderRule::Some && step.remainder == 0)
                violations.push_back(text + " leaves no remainder");
        }
        if (step.operation == Operation::Divide && steps.size() > 1
            && section.remainder == RemainderRule::Some)
            violations.push_back(text + ": a chain cannot show a remainder");
        if (section.avoidTrivial && Trivial(step))
            violations.push_back(text + " is trivial");
    }
    return violations;
}

Range OperandRange(const Section& section, std::size_t i)
{
    return section.operands.size() == 1 ? section.operands.front() : section.operands[i];
}

} // namespace

std::vector<std::string> RuleViolations(const Section& section, const Problem& problem)
{
    if (IsFractionSection(section))
        return FractionRuleViolations(section, problem);
    std::vector<std::string> violations;
    const auto terms = static_cast<std::size_t>(section.terms);
    if (problem.kind != section.kind)
        violations.push_back("wrong kind");
    if (problem.operands.size() != terms || problem.operations.size() != terms - 1)
        return { "wrong number of terms" };
    for (Operation operation : problem.operations) {
        if (std::find(section.operations.begin(), section.operations.end(), operation)
            == section.operations.end())
            violations.push_back(std::string("operation ") + OperationSymbol(operation));
    }
    const auto wholes = Wholes(problem.operands);
    if (!wholes)
        return { "an operand that is not a whole number" };
    for (std::size_t i = 0; i < terms; ++i) {
        const std::int64_t v = (*wholes)[i];
        const Range range = OperandRange(section, i);
        if (v < range.min || v > range.max)
            violations.push_back("operand " + std::to_string(v) + " out of its range");
        if (v % section.step != 0)
            violations.push_back("operand " + std::to_string(v) + " not a multiple of the step");
    }
    const auto steps = Work(*wholes, problem.operations);
    if (!steps)
        return violations.push_back("cannot be worked"), violations;
    const auto stepViolations = StepViolations(section, *steps);
    violations.insert(violations.end(), stepViolations.begin(), stepViolations.end());
    if (steps->back().value != problem.answer)
        violations.push_back("wrong answer");
    if (steps->back().remainder != problem.remainder)
        violations.push_back("wrong remainder");

    if (section.kind != ProblemKind::Blank) {
        if (problem.blank != -1)
            violations.push_back("a blank outside the blank kind");
        return violations;
    }
    if (problem.blank < 0 || problem.blank >= static_cast<int>(terms))
        return violations.push_back("no blank"), violations;
    // The blank has one answer: no other value in reach gives the same right side.
    int answers = 0;
    for (std::int64_t candidate = 0; candidate <= 100; ++candidate) {
        std::vector<std::int64_t> operands = *wholes;
        operands[static_cast<std::size_t>(problem.blank)] = candidate;
        const auto tried = Work(operands, problem.operations);
        if (tried && tried->back().value == problem.answer
            && tried->back().remainder == problem.remainder
            && (problem.remainder == 0 || problem.remainder < tried->back().right))
            ++answers;
    }
    if (answers > 1)
        violations.push_back("a blank with " + std::to_string(answers) + " answers");
    return violations;
}

std::string SameProblemKey(const Problem& problem)
{
    std::vector<ExactNumber> operands = problem.operands;
    // 约分 and 通分 have no operations; 通分's two fractions are the same pair either way round.
    const bool eitherWay = problem.operations.empty()
        ? problem.kind == ProblemKind::CommonDenominator
        : problem.operations.front() == Operation::Add
            || problem.operations.front() == Operation::Multiply;
    if (operands.size() == 2 && eitherWay && operands[0] > operands[1])
        std::swap(operands[0], operands[1]);
    std::string key = std::to_string(static_cast<int>(problem.kind)) + ":";
    // 2/4+1/4 is written otherwise than 1/2+1/4.
    if (problem.writtenDenominator != 0)
        key += "over " + std::to_string(problem.writtenDenominator) + ":";
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i > 0)
            key += problem.operations.empty() ? "," : OperationSymbol(problem.operations[i - 1]);
        key += std::to_string(operands[i].numerator()) + "/"
            + std::to_string(operands[i].denominator());
    }
    return key;
}

std::vector<Problem> ListAllowedProblems(const Section& section)
{
    std::vector<Problem> allowed;
    std::set<std::string> seen;
    const auto terms = static_cast<std::size_t>(section.terms);
    std::vector<std::int64_t> operands(terms);
    std::vector<Operation> operations(terms - 1);
    const auto tryProblem = [&] {
        const auto steps = Work(operands, operations);
        if (!steps || !StepViolations(section, *steps).empty())
            return;
        Problem problem;
        problem.kind = section.kind;
        problem.operands.assign(operands.begin(), operands.end());
        problem.operations = operations;
        problem.answer = steps->back().value;
        problem.remainder = steps->back().remainder;
        if (section.kind == ProblemKind::Blank) {
            // Only problems with a blank that has one answer can be set as blanks.
            bool fillable = false;
            for (std::size_t place = 0; place < terms && !fillable; ++place) {
                problem.blank = static_cast<int>(place);
                fillable = RuleViolations(section, problem).empty();
            }
            problem.blank = -1;
            if (!fillable)
                return;
        }
        if (seen.insert(SameProblemKey(problem)).second)
            allowed.push_back(problem);
    };
    const auto walkOperands = [&](auto& self, std::size_t i) -> void {
        if (i == terms)
            return tryProblem();
        const Range range = OperandRange(section, i);
        for (std::int64_t v = range.min; v <= range.max; ++v) {
            if (v % section.step == 0) {
                operands[i] = v;
                self(self, i + 1);
            }
        }
    };
    const auto walkOperations = [&](auto& self, std::size_t i) -> void {
        if (i == terms - 1)
            return walkOperands(walkOperands, 0);
        for (Operation operation : section.operations) {
            operations[i] = operation;
            self(self, i + 1);
        }
    };
    walkOperations(walkOperations, 0);
    return allowed;
}

std::vector<std::string> ShareViolations(
    const Section& section, const std::vector<Problem>& problems)
{
    std::vector<Operation> operations;
    for (Operation operation : section.operations) {
        if (std::find(operations.begin(), operations.end(), operation) == operations.end())
            operations.push_back(operation);
    }
    if (section.kind == ProblemKind::Reduce || section.kind == ProblemKind::CommonDenominator) {
        // One group, without operations.
        for (const Problem& problem : problems) {
            if (!problem.operations.empty())
                return { "an operation in a problem of 约分 or 通分" };
        }
        return {};
    }
    const auto weightOf = [&](Operation operation) {
        for (const OperationWeight& entry : section.mix) {
            if (entry.operation == operation)
                return std::int64_t(entry.weight);
        }
        return std::int64_t(1);
    };
    // Each group of signs a problem may be written with, and its weight.
    std::map<std::vector<Operation>, std::int64_t> weights;
    for (Operation first : operations) {
        if (section.terms == 2) {
            weights[{ first }] = weightOf(first);
            continue;
        }
        for (Operation second : operations) {
            const bool dividing = first == Operation::Divide || second == Operation::Divide;
            if (!dividing || section.remainder != RemainderRule::Some)
                weights[{ first, second }] = weightOf(first) * weightOf(second);
        }
    }
    std::int64_t total = 0;
    for (const auto& [group, weight] : weights)
        total += weight;
    std::map<std::vector<Operation>, std::int64_t> counts;
    std::vector<int> places(std::size_t(section.terms), 0);
    for (const Problem& problem : problems) {
        ++counts[problem.operations];
        if (section.kind == ProblemKind::Blank && problem.blank >= 0
            && problem.blank < section.terms)
            ++places[std::size_t(problem.blank)];
    }
    std::vector<std::string> violations;
    const auto signs = [](const std::vector<Operation>& group) {
        std::string text;
        for (Operation operation : group)
            text += OperationSymbol(operation);
        return text;
    };
    const auto n = std::int64_t(problems.size());
    for (const auto& [group, count] : counts) {
        if (weights.count(group) == 0)
            violations.push_back(signs(group) + " is not a group of the section");
    }
    for (const auto& [group, weight] : weights) {
        // Within one of the exact share n × weight / total: |count × total - n × weight| < total.
        const std::int64_t off = counts[group] * total - n * weight;
        if (off >= total || -off >= total)
            violations.push_back(signs(group) + " has " + std::to_string(counts[group]) + " of "
                + std::to_string(n) + " problems, more than one from its share");
    }
    if (section.kind == ProblemKind::Blank && !problems.empty()) {
        const auto [fewest, most] = std::minmax_element(places.begin(), places.end());
        if (*most - *fewest > 1)
            violations.push_back("the blank places are left open " + std::to_string(*fewest)
                + " to " + std::to_string(*most) + " times, not equally within one");
    }
    return violations;
}
