// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/worksheet_rule_checker.h"

#include "tests/core/fraction_rule_checker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

using namespace numora::worksheet;

namespace {

// Works worksheet problems out again by simple means and reports each broken rule as a text; an
// empty list means that no rule was found broken. RuleViolations sends a problem down one path by
// its section: fractions, comparisons, decimals, brackets or four terms, or a plain chain. Whole
// numbers become a list of Steps, made from the operands and signs or read from the printed text,
// and the same step rules judge both. The listing and counting functions try every combination of
// a section's operands and signs and keep what passes these rules. The share functions judge a
// whole list of problems instead of one.
struct Step
{
    Operation operation;
    std::int64_t left;
    std::int64_t right;
    std::int64_t value;
    // Set only by a division; 0 for the other signs.
    std::int64_t remainder;
};

// The steps of the written problem in the order a pupil works them: × and ÷ first, from the
// left, then + and -, from the left. None when a step cannot be worked (a divisor of 0, a
// difference below 0, an inexact division inside a chain).
std::optional<std::vector<Step>> Work(
    const std::vector<std::int64_t>& operands, const std::vector<Operation>& operations)
{
    // Both copies shrink as steps are worked, with one more value than signs throughout. 2+3×4
    // starts as {2, 3, 4} with {+, ×}, becomes {2, 12} with {+}, and ends as {14}.
    std::vector<std::int64_t> values = operands;
    std::vector<Operation> signs = operations;
    std::vector<Step> steps;
    const bool chain = operands.size() > 2;
    // Works the sign at i on the values at i and i + 1, or reports that this cannot be done.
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
            // A single division may keep its remainder, as 17÷5 gives 3 and 2 over. In a chain the
            // next step would have nothing to do with the 2, so the problem is refused.
            if (chain && step.remainder != 0)
                return false;
            break;
        }
        steps.push_back(step);
        // The result takes the place of the left value, and the right value and the sign go, so
        // the neighbours meet for the next step.
        values[i] = step.value;
        values.erase(values.begin() + static_cast<long>(i) + 1);
        signs.erase(signs.begin() + static_cast<long>(i));
        return true;
    };
    // The index stays put after a step, because the erased sign lets the next one slide into its
    // place. Moving on would skip the × in 24÷4×2.
    for (std::size_t i = 0; i < signs.size();) {
        if (signs[i] == Operation::Multiply || signs[i] == Operation::Divide) {
            if (!work(i))
                return std::nullopt;
        } else {
            ++i;
        }
    }
    // Only + and - are left here, so working the front sign each time goes from the left.
    while (!signs.empty()) {
        if (!work(0))
            return std::nullopt;
    }
    // In the order worked, so the last step holds the answer. The list is empty when there are no
    // signs, and callers that use back() need at least one.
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

// Units come first: 305 gives {5, 0, 3}. The loop runs once before its test, so 0 gives {0} and
// not an empty list. Expects a value of at least 0.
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
    // The shorter number counts as 0 in its missing columns. In 95+5 the units carry, and the tens
    // carry only because of that: 9+0+1 is 10.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int sum = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        carry = sum >= 10 ? 1 : 0;
        // A carry out of the highest column counts too, so 50+60 carries.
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
    // Goes over the digits of x alone, which is enough because callers pass an x no smaller than
    // y.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Can be -1 when a 0 has to lend, which passes the borrowing on. In 302-5 the units
        // borrow, the tens are then 0-1 against 0 and borrow again, and the hundreds end it.
        const int top = a[i] - borrow;
        const int bottom = i < b.size() ? b[i] : 0;
        borrow = top < bottom ? 1 : 0;
        any = any || borrow == 1;
    }
    return any;
}

// The steps that need no real working: 7+0, 7-0, 7-7, 0×7, 1×7, 7÷1 and 7÷7. 0÷7 is not among
// them.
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

// Any would come out as "some", so callers ask for a name only after ruling Any out.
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
        // Judges every step and not just the answer: 90+20-50 ends at 60 but breaks a maximum of
        // 100 at 110.
        if (step.value < section.result.min || step.value > section.result.max)
            violations.push_back(text + " leaves the result range");
        // The two sides differ when a carry is there under None or missing under Some. Each
        // addition of a chain is held to this alone, so under Some every one of them must carry.
        if (step.operation == Operation::Add && section.carry != ColumnRule::Any
            && Carries(step.left, step.right) != (section.carry == ColumnRule::Some))
            violations.push_back(text + " breaks carry " + RuleName(section.carry));
        if (step.operation == Operation::Subtract && section.borrow != ColumnRule::Any
            && Borrows(step.left, step.right) != (section.borrow == ColumnRule::Some))
            violations.push_back(text + " breaks borrow " + RuleName(section.borrow));
        // The remainder rule speaks of a lone division. Chains are kept exact elsewhere: Work
        // refuses them, and the bracket rules report them.
        if (step.operation == Operation::Divide && steps.size() == 1) {
            if (section.remainder == RemainderRule::None && step.remainder != 0)
                violations.push_back(text + " leaves a remainder");
            if (section.remainder == RemainderRule::Some && step.remainder == 0)
                violations.push_back(text + " leaves no remainder");
        }
        // Under Some a chain with a ÷ cannot satisfy the section, whatever its numbers are.
        if (step.operation == Operation::Divide && steps.size() > 1
            && section.remainder == RemainderRule::Some)
            violations.push_back(text + ": a chain cannot show a remainder");
        if (section.avoidTrivial && Trivial(step))
            violations.push_back(text + " is trivial");
    }
    return violations;
}

// A single range serves every operand; otherwise operand i has its own. The section needs at least
// one range, and i must stay within a longer list.
Range OperandRange(const Section& section, std::size_t i)
{
    return section.operands.size() == 1 ? section.operands.front() : section.operands[i];
}

// Expects one sign fewer than operands: {8, 2, 3} with {-, ×} is written "8-2×3".
std::string SideText(const std::vector<std::int64_t>& operands, const std::vector<Operation>& signs)
{
    std::string text;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i > 0)
            text += OperationSymbol(signs[i - 1]);
        text += std::to_string(operands[i]);
    }
    return text;
}

// One side of a comparison worked out: a number, or a problem of the section with every rule
// and an exact division; its value, or none with the rules it breaks.
std::optional<std::int64_t> SideValue(const Section& section, bool problemSide, std::size_t side,
    const std::vector<std::int64_t>& operands, const std::vector<Operation>& signs,
    std::vector<std::string>& violations)
{
    const std::string name = side == 0 ? "left side " : "right side ";
    if (!problemSide) {
        if (operands.size() != 1 || !signs.empty()) {
            violations.push_back(name + "is not a number");
            return std::nullopt;
        }
        const std::int64_t v = operands[0];
        // Between two numbers each side follows its own operand range and the step. A number
        // beside a problem stands for a possible result, so it follows the result range and the
        // step does not matter.
        if (section.sides == CompareSides::NumberNumber) {
            const Range range
                = section.operands.size() == 1 ? section.operands.front() : section.operands[side];
            if (v < range.min || v > range.max || v % section.step != 0)
                violations.push_back(name + std::to_string(v) + " is not in its operand range");
        } else if (v < section.result.min || v > section.result.max) {
            violations.push_back(name + std::to_string(v) + " is not in the result range");
        }
        return v;
    }
    // The side is judged as an ordinary problem of the same section. The kind has to change, or
    // RuleViolations would come back to the comparison rules and call this function without end.
    Section rules = section;
    rules.kind = ProblemKind::Result;
    // Two sides are compared by one value each, which a quotient with a remainder does not give.
    rules.remainder = RemainderRule::None;
    Problem problem;
    problem.operands.assign(operands.begin(), operands.end());
    problem.operations = signs;
    // Checked before the working, since Work reads the value after each sign and back() needs a
    // step.
    if (signs.size() + 1 != operands.size() || operands.size() != std::size_t(section.terms)) {
        violations.push_back(name + "is not a problem of the section's terms");
        return std::nullopt;
    }
    const auto steps = Work(operands, signs);
    if (!steps) {
        violations.push_back(name + "cannot be worked");
        return std::nullopt;
    }
    // Filled from the steps, so that RuleViolations reports broken rules and not a wrong answer.
    // The answer stored in the real problem is compared later by the caller.
    problem.answer = steps->back().value;
    problem.remainder = steps->back().remainder;
    for (const std::string& broken : RuleViolations(rules, problem))
        violations.push_back(name + SideText(operands, signs) + ": " + broken);
    if (problem.remainder != 0)
        violations.push_back(name + "leaves a remainder");
    // Returned even when rules were broken, so the caller can still check the sign and the written
    // text.
    return steps->back().value;
}

std::vector<std::string> ComparisonViolations(const Section& section, const Problem& problem)
{
    std::vector<std::string> violations;
    if (problem.kind != ProblemKind::Compare)
        violations.push_back("wrong kind");
    // The left side is a problem unless both sides are numbers, and the right side only when both
    // are problems. The case in between has a problem on the left and a number on the right.
    const bool leftProblem = section.sides != CompareSides::NumberNumber;
    const bool rightProblem = section.sides == CompareSides::ProblemProblem;
    const auto leftOperands = Wholes(problem.operands);
    const auto rightOperands = Wholes(problem.rightOperands);
    if (!leftOperands || !rightOperands)
        return { "a side of a comparison is not of whole numbers" };
    const auto left
        = SideValue(section, leftProblem, 0, *leftOperands, problem.operations, violations);
    const auto right
        = SideValue(section, rightProblem, 1, *rightOperands, problem.rightOperations, violations);
    // The missing side has already added its reason to the list.
    if (!left || !right)
        return violations;
    if (ExactNumber(*left) != problem.answer || ExactNumber(*right) != problem.rightAnswer)
        violations.push_back("wrong value of a side");
    // Made from the values worked out here, not from the stored ones, so a wrong sign on the
    // answer page shows up in the comparison of texts below.
    const char* sign = *left < *right ? "<" : *left == *right ? "=" : ">";
    const std::string written = SideText(*leftOperands, problem.operations) + sign
        + SideText(*rightOperands, problem.rightOperations);
    if (AnswerText(problem) != written)
        violations.push_back("the answer page writes " + AnswerText(problem) + ", not " + written);
    return violations;
}

// A problem with brackets, or of four terms, read from its printed text: numbers, the four signs
// and the two kinds of brackets, worked as a pupil is taught (brackets first, × and ÷ before + and
// -, from the left). Each step keeps its place among the signs as printed, so that two readings
// that work the same signs in the same order compare equal.
struct Reading
{
    // Operands and signs stand in printed order, the steps in the order of working. For 2+3×4 the
    // signs are + and ×, but the × step comes first.
    std::vector<std::int64_t> operands;
    std::vector<Operation> operations;
    std::vector<Step> steps;
    /// Each step's sign and the signs worked before it in its sides, as a bracketed text.
    std::string order;
    std::int64_t value = 0;
    // False when the text reads well but a step goes below 0 or divides by 0. A text that cannot
    // be read gives no Reading at all.
    bool workable = true;
};

// Reads by descent: a sum is made of products, a product of factors, and a factor is a number or a
// bracketed sum. This nesting is what puts × and ÷ before + and -, and brackets before both. All
// levels move the same position forward, so a reader serves for one read.
class TextReader
{
public:
    explicit TextReader(const std::string& text)
        : m_text(text)
    { }

    std::optional<Reading> read()
    {
        Reading reading;
        const auto whole = sum(reading);
        // The text must be used up; in "3+4)" the sum ends before the bracket, and the text is
        // refused.
        if (!whole || m_at != m_text.size())
            return std::nullopt;
        reading.value = whole->first;
        reading.order = whole->second;
        return reading;
    }

private:
    using Value = std::optional<std::pair<std::int64_t, std::string>>;

    // Moves forward only on a full match, so a failed try leaves the position for the next one.
    // Whole strings are compared because × and ÷ take more than one byte.
    bool take(const std::string& token)
    {
        if (m_text.compare(m_at, token.size(), token) != 0)
            return false;
        m_at += token.size();
        return true;
    }

    // Works one sign and adds its step. A side that could not be read makes the result unreadable
    // too.
    Value work(Reading& reading, Operation operation, const Value& x, const Value& y)
    {
        if (!x || !y)
            return std::nullopt;
        Step step { operation, x->first, y->first, 0, 0 };
        switch (operation) {
        case Operation::Add:
            step.value = x->first + y->first;
            break;
        case Operation::Subtract:
            step.value = x->first - y->first;
            // The reading goes on with the negative value, so that the rest of the text still
            // gives its operands and signs.
            reading.workable = reading.workable && step.value >= 0;
            break;
        case Operation::Multiply:
            step.value = x->first * y->first;
            break;
        case Operation::Divide:
            if (y->first == 0) {
                // There is no quotient to go on with, so 0 stands in and no step is recorded. The
                // flag tells callers not to use the value.
                reading.workable = false;
                return std::pair { std::int64_t(0), std::string("?") };
            }
            step.value = x->first / y->first;
            step.remainder = x->first % y->first;
            break;
        }
        reading.steps.push_back(step);
        // Operands appear in this text by their position. 2+3×4 gives "{0+{1×2}}" and (2+3)×4
        // gives "{{0+1}×2}", so different orders of working give different texts.
        return std::pair { step.value,
            "{" + x->second + OperationSymbol(operation) + y->second + "}" };
    }

    Value sum(Reading& reading)
    {
        // The value so far is always the left side of the next sign, which makes 9-2+3 read as 7+3
        // and not as 9-5.
        Value left = product(reading);
        for (;;) {
            if (take("+")) {
                // Added before the right side is read, because that side may hold signs of its own
                // that are printed later.
                reading.operations.push_back(Operation::Add);
                left = work(reading, Operation::Add, left, product(reading));
            } else if (take("-")) {
                reading.operations.push_back(Operation::Subtract);
                left = work(reading, Operation::Subtract, left, product(reading));
            } else {
                return left;
            }
        }
    }

    Value product(Reading& reading)
    {
        // Works like sum, one level down: 24÷4×2 becomes 6×2.
        Value left = factor(reading);
        for (;;) {
            if (take("×")) {
                reading.operations.push_back(Operation::Multiply);
                left = work(reading, Operation::Multiply, left, factor(reading));
            } else if (take("÷")) {
                reading.operations.push_back(Operation::Divide);
                left = work(reading, Operation::Divide, left, factor(reading));
            } else {
                return left;
            }
        }
    }

    Value factor(Reading& reading)
    {
        for (const auto& [open, close] : { std::pair { "(", ")" }, std::pair { "[", "]" } }) {
            if (take(open)) {
                Value inner = sum(reading);
                // The closing bracket must be of the same kind as the opening one, so "(3+4]" is
                // unreadable.
                return take(close) ? inner : std::nullopt;
            }
        }
        std::size_t digits = 0;
        // The cast matters because isdigit is undefined for negative values, which the bytes of ×
        // and ÷ can be where char is signed.
        while (m_at + digits < m_text.size()
            && std::isdigit(static_cast<unsigned char>(m_text[m_at + digits])))
            ++digits;
        // No digit means no number here, which also refuses a minus in front of one. Twelve digits
        // at most keep stoll within its range.
        if (digits == 0 || digits > 12)
            return std::nullopt;
        const std::int64_t number = std::stoll(m_text.substr(m_at, digits));
        m_at += digits;
        reading.operands.push_back(number);
        // The position and not the value, so that equal numbers, as in 2+2×2, are still told apart
        // in the order.
        return std::pair { number, std::to_string(reading.operands.size() - 1) };
    }

    std::string m_text;
    std::size_t m_at = 0;
};

// The printed problem without "=" and anything after it, with no blank left open.
std::string PrintedLeftSide(Problem problem)
{
    // The problem is a copy, so the caller's kind and blank stay as they were. Without a blank the
    // real operand is printed in its place, and the text can be read and worked.
    problem.kind = ProblemKind::Result;
    problem.blank = -1;
    std::string text = ProblemText(problem);
    return text.substr(0, text.find('='));
}

// Problems of this sort are judged from their printed text, because a list of operands and signs
// cannot show where brackets stand.
bool UsesBracketSpace(const Section& section)
{
    return section.terms == 4 || section.brackets != BracketRule::None;
}

// Every pair of brackets in `text`: where each opens and closes.
std::vector<std::pair<std::size_t, std::size_t>> BracketPairs(const std::string& text)
{
    // Inner pairs come before the pairs around them, since a pair is added when it closes. Only
    // the nesting is followed here; TextReader refuses brackets of different kinds.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(' || text[i] == '[')
            open.push_back(i);
        else if ((text[i] == ')' || text[i] == ']') && !open.empty()) {
            pairs.push_back({ open.back(), i });
            open.pop_back();
        }
    }
    return pairs;
}

// The rules of brackets in a printed problem: each pair changes the order of working, "[ ]" is
// written around a "( )" and "( )" around no bracket, and the section's bracket rule.
std::vector<std::string> BracketViolations(const Section& section, const std::string& text)
{
    std::vector<std::string> violations;
    const auto pairs = BracketPairs(text);
    // Under Any neither this test nor the next one applies, and the sheet as a whole is checked
    // for its share of brackets.
    if (section.brackets == BracketRule::None && !pairs.empty())
        violations.push_back(text + " has brackets");
    if (section.brackets == BracketRule::Some && pairs.empty())
        violations.push_back(text + " has no brackets");
    const auto whole = TextReader(text).read();
    for (const auto& [open, close] : pairs) {
        const std::string inside = text.substr(open + 1, close - open - 1);
        const bool holds = inside.find_first_of("([") != std::string::npos;
        // Breaks in two ways: a "( )" that holds another bracket, or a "[ ]" that holds none.
        if (holds != (text[open] == '['))
            violations.push_back(text + ": " + text[open] + " around " + inside);
        std::string without = text;
        // The closing bracket goes first; erasing the opening one would shift the position of the
        // other.
        without.erase(close, 1);
        without.erase(open, 1);
        const auto plain = TextReader(without).read();
        // (2+3)+4 and 2+3+4 both give "{{0+1}+2}", so that bracket is idle. 2+(3+4) gives
        // "{0+{1+2}}" and passes, although the sum is the same.
        if (whole && plain && whole->order == plain->order)
            violations.push_back(text + ": the bracket around " + inside + " changes nothing");
    }
    return violations;
}

std::vector<std::string> BracketProblemViolations(const Section& section, const Problem& problem)
{
    std::vector<std::string> violations;
    const std::string text = PrintedLeftSide(problem);
    const auto reading = TextReader(text).read();
    if (!reading)
        return { "cannot read " + text };
    // The text and the stored fields must tell the same problem. Operands that are not all whole
    // give none, which is unequal to any list and is reported here too.
    if (Wholes(problem.operands) != reading->operands || reading->operations != problem.operations)
        violations.push_back(text + " is not written with its operands and signs");
    if (!reading->workable)
        violations.push_back(text + " cannot be worked");
    for (const Step& step : reading->steps) {
        // The reader keeps the remainder of a division instead of refusing it, so chains are held
        // to exact division here.
        if (step.operation == Operation::Divide && step.remainder != 0)
            violations.push_back(text + ": a division inside a chain leaves a remainder");
    }
    const auto brackets = BracketViolations(section, text);
    violations.insert(violations.end(), brackets.begin(), brackets.end());
    const auto stepViolations = StepViolations(section, reading->steps);
    violations.insert(violations.end(), stepViolations.begin(), stepViolations.end());
    // The answer must equal the value of the printed text, and a chain has no remainder to store.
    if (reading->value != problem.answer || problem.remainder != 0)
        violations.push_back("wrong answer");
    if (section.kind != ProblemKind::Blank) {
        if (problem.blank != -1)
            violations.push_back("a blank outside the blank kind");
        return violations;
    }
    if (problem.blank < 0 || problem.blank >= section.terms)
        return violations.push_back("no blank"), violations;
    int answers = 0;
    // Puts each number from 0 to 100 in the blank and works the whole text again. (5-5)×□=0
    // accepts all 101 of them, so it cannot be set. Finding none is no fault, since the blank's
    // own value may be above 100.
    for (std::int64_t candidate = 0; candidate <= 100; ++candidate) {
        Problem tried = problem;
        tried.operands[static_cast<std::size_t>(problem.blank)] = candidate;
        const auto other = TextReader(PrintedLeftSide(tried)).read();
        // The reader lets inexact divisions pass, so they are ruled out here; otherwise a
        // candidate could reach the answer by dropping a remainder.
        bool exact = true;
        for (const Step& step : other ? other->steps : std::vector<Step> {})
            exact = exact && step.remainder == 0;
        if (other && other->workable && exact && other->value == problem.answer)
            ++answers;
    }
    if (answers > 1)
        violations.push_back("a blank with " + std::to_string(answers) + " answers");
    return violations;
}

// TenTo(0) is 1. The power must fit 64 bits, so at most 18 places.
std::int64_t TenTo(int places)
{
    std::int64_t power = 1;
    while (places-- > 0)
        power *= 10;
    return power;
}

// A problem of decimals, judged in whole units of the last places: each operand has exactly its
// section's places (its last digit not 0), the sums and differences are worked with the columns
// aligned at the point, a product has the places of both factors, and a quotient ends within the
// section's places.
std::vector<std::string> DecimalViolations(const Section& section, const Problem& problem)
{
    std::vector<std::string> violations;
    // The section is taken to have two operands and one sign; RuleViolations compares their number
    // with the section's terms first.
    const Operation operation = problem.operations.front();
    std::int64_t units[2] {};
    int places[2] {};
    for (std::size_t i = 0; i < 2; ++i) {
        // One entry serves both operands; otherwise each has its own number of places.
        places[i] = section.decimals.size() == 1 ? section.decimals[0] : section.decimals[i];
        const ExactNumber& operand = problem.operands[i];
        const std::int64_t scale = TenTo(places[i]);
        // The operand fits its places when its denominator divides the scale: 1/4 fits two places
        // as 25 units, 1/3 fits none.
        if (scale % operand.denominator() != 0)
            return { "operand " + operand.fractionText() + " has more places than the section's" };
        // 3.5 held as 7/2 with one place is 7 × (10 / 2) = 35 units.
        units[i] = operand.numerator() * (scale / operand.denominator());
        const Range range = OperandRange(section, i);
        // 350 units of two places are 3.50, which is really a number of one place.
        if (units[i] % 10 == 0)
            violations.push_back("operand " + std::to_string(units[i]) + " has fewer places");
        // The operand ranges count units and not values: a maximum of 99 with one place means 9.9.
        if (units[i] < range.min || units[i] > range.max)
            violations.push_back("operand " + std::to_string(units[i]) + " out of its range");
    }
    // Brings both operands to the larger number of places, like aligning the points. 3.5 and 1.25
    // become 350 and 125, and their sum 475 is 4.75.
    const int common = std::max(places[0], places[1]);
    const std::int64_t x = units[0] * TenTo(common - places[0]);
    const std::int64_t y = units[1] * TenTo(common - places[1]);
    std::int64_t value = 0; // the answer in units of `valuePlaces`
    int valuePlaces = common;
    switch (operation) {
    case Operation::Add:
        value = x + y;
        // Carries are looked for in the aligned numbers, so a digit meets the digit of its own
        // column.
        if (section.carry != ColumnRule::Any
            && Carries(x, y) != (section.carry == ColumnRule::Some))
            violations.push_back("breaks carry " + std::string(RuleName(section.carry)));
        break;
    case Operation::Subtract:
        value = x - y;
        // Leaves at once, because looking for borrows needs a first number that is no smaller than
        // the second.
        if (value < 0)
            return { "a difference below 0" };
        if (section.borrow != ColumnRule::Any
            && Borrows(x, y) != (section.borrow == ColumnRule::Some))
            violations.push_back("breaks borrow " + std::string(RuleName(section.borrow)));
        if (section.avoidTrivial && x == y)
            violations.push_back("a-a is trivial");
        break;
    case Operation::Multiply:
        // Uses the units as they are, without aligning: 35 × 125 is 4375, and the one and two
        // places together make it 4.375.
        value = units[0] * units[1];
        valuePlaces = places[0] + places[1];
        break;
    case Operation::Divide: {
        valuePlaces = section.quotientPlaces;
        // Both numbers are scaled so that the quotient comes out in units of its own places. For
        // 1.2÷0.25 with one quotient place, 12 × 1000 = 12000 over 25 × 10 = 250 gives 48, which
        // is 4.8.
        const std::int64_t dividend = units[0] * TenTo(places[1] + valuePlaces);
        const std::int64_t divisor = units[1] * TenTo(places[0]);
        // Anything left over means that the quotient needs more places than the section gives.
        if (dividend % divisor != 0)
            return { "a quotient that does not end within its places" };
        value = dividend / divisor;
        if (section.avoidTrivial && value == TenTo(valuePlaces))
            violations.push_back("a÷a is trivial");
        break;
    }
    }
    const std::int64_t scale = TenTo(valuePlaces);
    // Unlike the operand ranges, the result range is in whole values, so it is scaled up: a
    // maximum of 10 against two places is 1000 units.
    if (value < section.result.min * scale || value > section.result.max * scale)
        violations.push_back("leaves the result range");
    // Multiplied crosswise, so that nothing is rounded by a division.
    if (problem.answer.numerator() * scale != value * problem.answer.denominator())
        violations.push_back("wrong answer");
    if (problem.remainder != 0)
        violations.push_back("a remainder");
    const bool blank = section.kind == ProblemKind::Blank;
    // A blank section leaves open operand 0 or 1, and other kinds must have -1.
    if (blank != (problem.blank == 0 || problem.blank == 1) || (!blank && problem.blank != -1))
        violations.push_back("the blank does not match the kind");
    return violations;
}

// Units of `places` places, written with all of them: 350 of 2 places is "3.50".
std::string WithAllPlaces(std::int64_t units, int places)
{
    std::string digits = std::to_string(units);
    // Makes sure that a digit stands before the point: 5 units of two places become "005" and then
    // "0.05".
    while (int(digits.size()) <= places)
        digits.insert(digits.begin(), '0');
    if (places > 0)
        digits.insert(digits.end() - places, '.');
    return digits;
}

// The same number as a textbook writes it, without 0s at the end: "3.5", "4".
std::string Plain(std::int64_t units, int places)
{
    std::string text = WithAllPlaces(units, places);
    // Without a point the 0s at the end are part of the number; trimming them would turn 40 into
    // 4.
    if (text.find('.') == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    // "4.00" is down to "4." by now, and the point goes as well.
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// A comparison of decimals, in whole units: two numbers of the operands' places, each in its
// range, the last digit 0 only where the number is the other side's with 0s added (3.50 beside
// 3.5); or a decimal problem of the section beside a number of at most the operands' larger
// places, in the result range and within ten steps of that place from the problem's value.
std::vector<std::string> DecimalComparisonViolations(const Section& section, const Problem& problem)
{
    std::vector<std::string> violations;
    if (problem.kind != ProblemKind::Compare)
        violations.push_back("wrong kind");
    if (problem.rightOperands.size() != 1 || !problem.rightOperations.empty())
        return { "the right side is not one number" };
    int places[2] {};
    for (std::size_t i = 0; i < 2; ++i)
        places[i] = section.decimals.size() == 1 ? section.decimals[0] : section.decimals[i];
    const int common = std::max(places[0], places[1]);
    // The number in whole units of p places, or none when it does not fit them.
    const auto unitsOf = [](const ExactNumber& x, int p) -> std::optional<std::int64_t> {
        const std::int64_t scale = TenTo(p);
        if (scale % x.denominator() != 0)
            return std::nullopt;
        return x.numerator() * (scale / x.denominator());
    };
    // Both sides as a/b and c/d.
    std::int64_t leftUnits = 0;
    // The scale is kept beside the units, so the sides can be compared by cross products even when
    // a quotient does not end.
    std::int64_t leftScale = 1;
    std::int64_t rightUnits = 0;
    std::int64_t rightScale = 1;
    std::string leftText;
    std::string rightText;
    if (section.sides == CompareSides::NumberNumber) {
        if (problem.operands.size() != 1 || !problem.operations.empty())
            return { "the left side is not one number" };
        const ExactNumber* numbers[2] = { &problem.operands[0], &problem.rightOperands[0] };
        std::int64_t units[2] {};
        for (std::size_t i = 0; i < 2; ++i) {
            const auto read = unitsOf(*numbers[i], places[i]);
            if (!read)
                return { "a number with more places than its side's" };
            units[i] = *read;
            const Range range = OperandRange(section, i);
            // A number of 0 units is refused even where the range would begin at 0.
            if (units[i] < std::max(range.min, 1) || units[i] > range.max)
                violations.push_back("number " + std::to_string(units[i]) + " out of its range");
            const int other = places[1 - i];
            const std::int64_t added = TenTo(std::max(places[i] - other, 0));
            // 3.50 beside a side of one place: 350 divides by 10 and leaves 35, which does not end
            // in 0, so the 0 is allowed. 3.00 leaves 30 and is refused.
            const bool padded
                = places[i] > other && units[i] % added == 0 && (units[i] / added) % 10 != 0;
            if (units[i] % 10 == 0 && !padded)
                violations.push_back(WithAllPlaces(units[i], places[i]) + " ends in 0");
        }
        // Equal units with different places are different numbers, such as 35 for 3.5 and for
        // 0.35, so both have to match.
        if (units[0] == units[1] && places[0] == places[1])
            violations.push_back("two numbers written alike");
        leftUnits = units[0];
        leftScale = TenTo(places[0]);
        rightUnits = units[1];
        rightScale = TenTo(places[1]);
        leftText = WithAllPlaces(units[0], places[0]);
        rightText = WithAllPlaces(units[1], places[1]);
    } else {
        // The left side is judged as a plain decimal problem of the section, so its places,
        // ranges, carries and result follow the same rules as on other sheets.
        Section sides = section;
        sides.kind = ProblemKind::Result;
        Problem side = problem;
        side.kind = ProblemKind::Result;
        side.rightOperands.clear();
        // Checked before the call below, which reads two operands and a sign.
        if (problem.operands.size() != 2 || problem.operations.size() != 1)
            return { "the left side is not a problem of two decimals" };
        for (const std::string& broken : DecimalViolations(sides, side))
            violations.push_back("left side: " + broken);
        const auto a = unitsOf(problem.operands[0], places[0]);
        const auto b = unitsOf(problem.operands[1], places[1]);
        // Nothing is added here, as DecimalViolations has just reported the operand with too many
        // places.
        if (!a || !b)
            return violations;
        const Operation operation = problem.operations[0];
        const std::int64_t x = *a * TenTo(common - places[0]);
        const std::int64_t y = *b * TenTo(common - places[1]);
        leftScale = TenTo(common);
        switch (operation) {
        case Operation::Add:
            leftUnits = x + y;
            break;
        case Operation::Subtract:
            leftUnits = x - y;
            break;
        case Operation::Multiply:
            leftUnits = *a * *b;
            leftScale = TenTo(places[0] + places[1]);
            break;
        case Operation::Divide:
            // The quotient stays a fraction: 1.2÷0.25 is 1200 over 250. It can be compared exactly
            // without being divided.
            leftUnits = *a * TenTo(places[1]);
            leftScale = *b * TenTo(places[0]);
            break;
        }
        // Read finer than any answer's places: a number equal to the value has its places
        // (2.99×0.3○0.897), any other at most the operands' larger places.
        const int finest = common + 4;
        const auto n = unitsOf(problem.rightOperands[0], finest);
        if (!n)
            return { "the number beside the problem has more places than any answer" };
        rightUnits = *n;
        rightScale = TenTo(finest);
        const bool equal = rightUnits * leftScale == leftUnits * rightScale;
        // An equal number may use all the places the value needs. Any other must be whole in units
        // of the larger operand places, so its last four digits here are 0.
        if (!equal && rightUnits % TenTo(finest - common) != 0)
            violations.push_back("the number beside the problem has more places than the operands");
        if (rightUnits < section.result.min * rightScale
            || rightUnits > section.result.max * rightScale)
            violations.push_back("the number beside the problem is out of the result range");
        // |n - value| in steps of the operands' last place, at most ten.
        const std::int64_t apart = rightUnits * leftScale - leftUnits * rightScale;
        // One step of the larger operand places, brought to the same cross-multiplied scale as the
        // distance. For 1.2+2.3 a step is 0.1, so the number may lie from 2.5 to 4.5, both
        // included.
        const std::int64_t step = leftScale * TenTo(finest - common);
        if (apart > 10 * step || -apart > 10 * step)
            violations.push_back("the number beside the problem is more than ten steps away");
        // Beside a problem, numbers are written without 0s at the end; between two numbers all
        // places are written, because 3.50 against 3.5 is the point there.
        leftText = Plain(*a, places[0]) + OperationSymbol(operation) + Plain(*b, places[1]);
        rightText = Plain(rightUnits, finest);
    }
    // The left answer is compared crosswise, since the fraction built here need not be in lowest
    // terms.
    if (problem.answer.numerator() * leftScale != leftUnits * problem.answer.denominator()
        || problem.rightAnswer != problem.rightOperands[0])
        violations.push_back("wrong value of a side");
    // Each side times the other's scale, so the two whole numbers stand in the same order as the
    // sides.
    const std::int64_t left = leftUnits * rightScale;
    const std::int64_t right = rightUnits * leftScale;
    const std::string written = leftText
        + (left < right         ? "<"
                : left == right ? "="
                                : ">")
        + rightText;
    if (AnswerText(problem) != written)
        violations.push_back("the answer page writes " + AnswerText(problem) + ", not " + written);
    return violations;
}

} // namespace

std::vector<std::string> RuleViolations(const Section& section, const Problem& problem)
{
    // Comes first, so a fraction section goes to its own checker whatever its kind is, comparisons
    // included.
    if (IsFractionSection(section))
        return FractionRuleViolations(section, problem);
    if (section.kind == ProblemKind::Compare)
        return section.decimals.empty() ? ComparisonViolations(section, problem)
                                        : DecimalComparisonViolations(section, problem);
    std::vector<std::string> violations;
    const auto terms = static_cast<std::size_t>(section.terms);
    if (problem.kind != section.kind)
        violations.push_back("wrong kind");
    // Returns instead of going on, because the code below uses the section's number of terms as an
    // index into the operands.
    if (problem.operands.size() != terms || problem.operations.size() != terms - 1)
        return { "wrong number of terms" };
    // Signs are checked before the paths part, so decimals and bracketed problems need no check of
    // their own.
    for (Operation operation : problem.operations) {
        if (std::find(section.operations.begin(), section.operations.end(), operation)
            == section.operations.end())
            violations.push_back(std::string("operation ") + OperationSymbol(operation));
    }
    if (!section.decimals.empty()) {
        const auto decimal = DecimalViolations(section, problem);
        violations.insert(violations.end(), decimal.begin(), decimal.end());
        return violations;
    }
    const auto wholes = Wholes(problem.operands);
    // Past this point the arithmetic is on whole numbers only.
    if (!wholes)
        return { "an operand that is not a whole number" };
    for (std::size_t i = 0; i < terms; ++i) {
        const std::int64_t v = (*wholes)[i];
        // The ranges and the step are judged here and not with the steps, since a step's left
        // number may be an earlier result and not an operand.
        const Range range = OperandRange(section, i);
        if (v < range.min || v > range.max)
            violations.push_back("operand " + std::to_string(v) + " out of its range");
        if (v % section.step != 0)
            violations.push_back("operand " + std::to_string(v) + " not a multiple of the step");
    }
    if (UsesBracketSpace(section)) {
        const auto more = BracketProblemViolations(section, problem);
        violations.insert(violations.end(), more.begin(), more.end());
        return violations;
    }
    // The working below follows the plain list of signs and would give a wrong value for a
    // bracketed problem.
    if (!problem.brackets.empty())
        violations.push_back("brackets in a section without them");
    const auto steps = Work(*wholes, problem.operations);
    if (!steps)
        return violations.push_back("cannot be worked"), violations;
    const auto stepViolations = StepViolations(section, *steps);
    violations.insert(violations.end(), stepViolations.begin(), stepViolations.end());
    // Work has already refused chains with a remainder, so the remainder compared next can only
    // come from a single division.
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
    // 0×□=0 takes all 101 candidates and 5÷□ with quotient 0 and remainder 5 takes 6 to 100, so
    // neither may be set. Finding none passes, as the true number can be above 100.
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

// Two problems with the same key count as one. Three ways of making it follow: comparisons side by
// side, bracketed or longer problems by their printed text, and the rest by their operands and
// signs.
std::string SameProblemKey(const Problem& problem)
{
    if (problem.kind == ProblemKind::Compare) {
        // Each side as a teacher compares it, a+b the same as b+a.
        const auto side = [](std::vector<ExactNumber> operands, std::vector<Operation> signs) {
            Problem written;
            written.operands = std::move(operands);
            written.operations = std::move(signs);
            // A side that is just a number has no sign and is known by its value.
            if (written.operations.empty())
                return written.operands.front().fractionText();
            // The side is keyed like a problem by itself, which brings in the swapping of a+b. The
            // two characters cut off are the kind's digit and the colon, which would say nothing
            // about a side.
            return SameProblemKey(written).substr(2);
        };
        // 3.5 and 3.50, 1/2 and 2/4 are written apart.
        return "3:" + side(problem.operands, problem.operations) + "○"
            + side(problem.rightOperands, problem.rightOperations) + ":"
            + std::to_string(problem.sidePlaces[0]) + "," + std::to_string(problem.sidePlaces[1])
            + ":" + std::to_string(problem.writtenDenominator);
    }
    // The text keeps the order as printed, so 1+2+3+4 and 2+1+3+4 are different problems.
    // PrintedLeftSide drops the blank, so the place left open makes no difference.
    if (problem.operands.size() > 3 || !problem.brackets.empty())
        return std::to_string(static_cast<int>(problem.kind)) + ":" + PrintedLeftSide(problem);
    std::vector<ExactNumber> operands = problem.operands;
    // 约分 and 通分 have no operations; 通分's two fractions are the same pair either way round.
    const bool eitherWay = problem.operations.empty()
        ? problem.kind == ProblemKind::CommonDenominator
        : problem.operations.front() == Operation::Add
            || problem.operations.front() == Operation::Multiply;
    // Only two operands are sorted: 4+3 and 3+4 both end in "3/1+4/1". Three terms keep their
    // order, and so do - and ÷.
    if (operands.size() == 2 && eitherWay && operands[0] > operands[1])
        std::swap(operands[0], operands[1]);
    // The kind is part of the key, so 3+4 as a plain problem and as one with a blank are two
    // problems.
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

// Every problem of two decimals, trying every pair of units of the operands' last places.
std::vector<Problem> ListAllowedDecimalProblems(const Section& section)
{
    // Builds each pair of units as a problem and lets RuleViolations decide, so the list follows
    // the same rules that the sheets are judged by.
    std::vector<Problem> allowed;
    std::set<std::string> seen;
    const auto placesOf = [&](std::size_t i) {
        return section.decimals.size() == 1 ? section.decimals[0] : section.decimals[i];
    };
    for (Operation operation : section.operations) {
        for (std::int64_t a = OperandRange(section, 0).min; a <= OperandRange(section, 0).max;
             ++a) {
            for (std::int64_t b = OperandRange(section, 1).min; b <= OperandRange(section, 1).max;
                 ++b) {
                // Such operands have fewer places than the section's and would be refused anyway.
                // Skipping them also keeps a 0 away from the division below.
                if (a % 10 == 0 || b % 10 == 0)
                    continue;
                Problem problem;
                problem.kind = section.kind;
                problem.operands = { ExactNumber::Decimal(a, placesOf(0)),
                    ExactNumber::Decimal(b, placesOf(1)) };
                problem.operations = { operation };
                const ExactNumber& x = problem.operands[0];
                const ExactNumber& y = problem.operands[1];
                problem.answer = operation == Operation::Add ? x + y
                    : operation == Operation::Subtract       ? x - y
                    : operation == Operation::Multiply       ? x * y
                                                             : x / y;
                // Either place would do, as the decimal rules only ask that one of the two is
                // open.
                problem.blank = section.kind == ProblemKind::Blank ? 0 : -1;
                // The order matters: a key is noted only for a problem that is allowed, and the
                // first of a+b and b+a is the one kept.
                if (RuleViolations(section, problem).empty()
                    && seen.insert(SameProblemKey(problem)).second)
                    allowed.push_back(problem);
            }
        }
    }
    return allowed;
}

std::vector<Problem> ListAllowedProblems(const Section& section)
{
    std::vector<Problem> allowed;
    std::set<std::string> seen;
    const auto terms = static_cast<std::size_t>(section.terms);
    // Both lists are filled in place by the walks below, and tryProblem reads them once all
    // positions are set.
    std::vector<std::int64_t> operands(terms);
    std::vector<Operation> operations(terms - 1);
    const auto tryProblem = [&] {
        const auto steps = Work(operands, operations);
        // The operand ranges and the step need no check, because the walk produces only numbers
        // that keep them.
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
            // Tries the places in turn until one passes all the rules, including the one that the
            // blank has a single answer.
            for (std::size_t place = 0; place < terms && !fillable; ++place) {
                problem.blank = static_cast<int>(place);
                fillable = RuleViolations(section, problem).empty();
            }
            // Set back so that the list holds the problem itself, without naming a place. Places
            // are not counted as separate problems.
            problem.blank = -1;
            if (!fillable)
                return;
        }
        // Drops b+a after a+b, and also repeats that come from a sign listed twice in the section.
        if (seen.insert(SameProblemKey(problem)).second)
            allowed.push_back(problem);
    };
    // Operand ranges of decimals count units, so the walk over whole values does not suit them.
    if (!section.decimals.empty())
        return ListAllowedDecimalProblems(section);
    // A lambda cannot call itself by name, so it is handed to itself as an argument. Each level
    // sets one operand, and the last one tries the problem.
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
    // Chooses the signs first and then walks all operands for each choice. Two signs, three terms
    // and operands from 0 to 10 make 4 × 1331 = 5324 tries, so sections must stay small.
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
    // Each sign once, however often the section lists it.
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
    // A sign that the mix leaves out has the weight 1, so an empty mix gives equal shares.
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
            // When a remainder is asked for, chains with a ÷ are left out, since a chain cannot
            // show one. They get no share, and a problem with such signs is reported as foreign.
            // The weight of a group is the product of its signs' weights.
            if (section.terms == 3 && (!dividing || section.remainder != RemainderRule::Some))
                weights[{ first, second }] = weightOf(first) * weightOf(second);
            for (Operation third : operations) {
                if (section.terms == 4
                    && ((!dividing && third != Operation::Divide)
                        || section.remainder != RemainderRule::Some))
                    weights[{ first, second, third }]
                        = weightOf(first) * weightOf(second) * weightOf(third);
            }
        }
    }
    // The weights are relative; the share of a group is its weight over this total.
    std::int64_t total = 0;
    for (const auto& [group, weight] : weights)
        total += weight;
    std::map<std::vector<Operation>, std::int64_t> counts;
    // One counter for each place, starting at 0, so a place that is left open in no problem still
    // counts in the comparison.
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
    // Finds problems whose signs the section does not allow; the next loop only sees groups that
    // have a weight.
    for (const auto& [group, count] : counts) {
        if (weights.count(group) == 0)
            violations.push_back(signs(group) + " is not a group of the section");
    }
    for (const auto& [group, weight] : weights) {
        // Within one of the exact share n × weight / total: |count × total - n × weight| < total.
        const std::int64_t off = counts[group] * total - n * weight;
        // With 20 problems and weights 2 and 1, the exact share of the first is 13.3, so 13 or 14
        // pass and 12 gives 12×3 - 40 = -4, which is too far. A group used by no problem counts as
        // 0 and is reported once its share reaches one.
        if (off >= total || -off >= total)
            violations.push_back(signs(group) + " has " + std::to_string(counts[group]) + " of "
                + std::to_string(n) + " problems, more than one from its share");
    }
    if (section.brackets == BracketRule::Any) {
        // Bracketed and plain problems share the sheet equally, within one.
        const auto bracketed = std::count_if(problems.begin(), problems.end(),
            [](const Problem& problem) { return !BracketPairs(PrintedLeftSide(problem)).empty(); });
        // Of 7 problems 3 or 4 may have brackets. Of 8 it must be exactly 4, because 3 already
        // gives a distance of 2.
        if (std::abs(2 * bracketed - n) > 1)
            violations.push_back(std::to_string(bracketed) + " of " + std::to_string(n)
                + " problems have brackets, not half within one");
    }
    if (section.kind == ProblemKind::Blank && !problems.empty()) {
        const auto [fewest, most] = std::minmax_element(places.begin(), places.end());
        // Ten blanks over three places must fall as 4, 3 and 3 in some order.
        if (*most - *fewest > 1)
            violations.push_back("the blank places are left open " + std::to_string(*fewest)
                + " to " + std::to_string(*most) + " times, not equally within one");
    }
    return violations;
}

std::vector<std::string> OutcomeShareViolations(const std::vector<Problem>& problems, int outcomes)
{
    std::map<std::string, std::int64_t> counts;
    for (const Problem& problem : problems) {
        // a/b against c/d as a×d against c×b.
        const std::int64_t left = problem.answer.numerator() * problem.rightAnswer.denominator();
        // Crosswise products avoid rounding and keep the order of the sides, given denominators
        // above 0.
        const std::int64_t right = problem.rightAnswer.numerator() * problem.answer.denominator();
        ++counts[left < right ? "<" : left == right ? "=" : ">"];
    }
    std::vector<std::string> violations;
    // Only signs that occur have an entry, so a sheet missing one of the expected outcomes is
    // caught by the number of entries.
    if (std::int64_t(counts.size()) != outcomes)
        violations.push_back(std::to_string(counts.size()) + " outcomes on a sheet, not "
            + std::to_string(outcomes));
    const auto n = std::int64_t(problems.size());
    for (const auto& [sign, count] : counts) {
        // Within one of n / outcomes: |count × outcomes - n| < outcomes.
        const std::int64_t off = count * outcomes - n;
        // With 20 problems and 3 outcomes each sign may answer 6 or 7: 8×3 - 20 = 4 is too many,
        // and 5×3 - 20 = -5 too few.
        if (off >= outcomes || -off >= outcomes)
            violations.push_back(sign + " answers " + std::to_string(count) + " of "
                + std::to_string(n) + ", more than one from an equal share");
    }
    return violations;
}

std::uint64_t CountAllowedBracketTexts(const Section& section)
{
    // Every way to bracket three or four operands, "?" standing for a sign.
    static const std::vector<std::string> three { "a?b?c", "(a?b)?c", "a?(b?c)" };
    // These are the plain form and every useful nesting, with "[ ]" already around "( )". Forms
    // whose bracket changes nothing for the chosen signs are sorted out later.
    static const std::vector<std::string> four { "a?b?c?d", "(a?b)?c?d", "a?(b?c)?d", "a?b?(c?d)",
        "(a?b?c)?d", "a?(b?c?d)", "(a?b)?(c?d)", "[(a?b)?c]?d", "[a?(b?c)]?d", "a?[(b?c)?d]",
        "a?[b?(c?d)]" };
    // Meant for sections of three or four terms. Any other number takes the longer forms, which
    // use four operands and three signs.
    const auto& templates = section.terms == 3 ? three : four;
    const auto terms = static_cast<std::size_t>(section.terms);
    // Holds the texts themselves, so 1+2+3 and 2+1+3 count as two problems, while a repeated sign
    // in the section adds nothing.
    std::set<std::string> allowed;
    std::vector<std::int64_t> operands(terms);
    std::vector<Operation> operations(terms - 1);
    const auto tryAll = [&] {
        for (const std::string& form : templates) {
            std::string text;
            // Signs are used up from left to right as "?" is met, while operands are found by
            // their letter. 8, 2, 3 with - and × turn "(a?b)?c" into "(8-2)×3".
            std::size_t sign = 0;
            for (const char c : form) {
                if (c >= 'a' && c <= 'd')
                    text += std::to_string(operands[std::size_t(c - 'a')]);
                else if (c == '?')
                    text += OperationSymbol(operations[sign++]);
                else
                    text += c;
            }
            const auto reading = TextReader(text).read();
            // Reads the finished text back, so a count rests on the same reading and rules as the
            // check of a single problem. The section's bracket rule also acts here: None leaves
            // just the plain form, Some removes it.
            if (!reading || !reading->workable || !BracketViolations(section, text).empty()
                || !StepViolations(section, reading->steps).empty())
                continue;
            // As in other chains, each division must come out even; the reader alone would let a
            // remainder pass.
            bool exact = true;
            for (const Step& step : reading->steps)
                exact = exact && step.remainder == 0;
            if (exact)
                allowed.insert(text);
        }
    };
    // Tries every multiple of the step in each operand's range, one operand per level of the call.
    const auto walkOperands = [&](auto& self, std::size_t i) -> void {
        if (i == terms)
            return tryAll();
        const Range range = OperandRange(section, i);
        for (std::int64_t v = range.min; v <= range.max; ++v) {
            if (v % section.step == 0) {
                operands[i] = v;
                self(self, i + 1);
            }
        }
    };
    // Goes through every choice of signs, repeats included, and starts the walk over the operands
    // for each.
    const auto walkOperations = [&](auto& self, std::size_t i) -> void {
        if (i == terms - 1)
            return walkOperands(walkOperands, 0);
        for (Operation operation : section.operations) {
            operations[i] = operation;
            self(self, i + 1);
        }
    };
    walkOperations(walkOperations, 0);
    return allowed.size();
}
