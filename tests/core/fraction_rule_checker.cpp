// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/fraction_rule_checker.h"

#include <cstdint>
#include <optional>

using namespace numora::worksheet;

namespace {

// Judges one fraction problem against its section by redoing the work in plain 64-bit integers and
// collecting a sentence for each broken rule. FractionRuleViolations builds a Checker, tests the
// flags common to the fraction kinds, then runs one check method picked by the section's kind.
// That method tests the operands, works the answer again, and rebuilds the expected line to
// compare with AnswerText. Values are compared part by part, which relies on lowest terms and
// positive denominators. Checking mostly goes on after a failure, so one problem can yield several
// messages.
std::int64_t Gcd(std::int64_t a, std::int64_t b)
{
    // With the sign gone and a positive b, no remainder is negative, so the result is positive
    // too. Gcd(6, 8) steps through (8, 6), (6, 2) and (2, 0) to 2, and Gcd(0, d) is d.
    a = a < 0 ? -a : a;
    while (b != 0) {
        const std::int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// n/d with d > 0 in lowest terms.
struct Fraction
{
    std::int64_t n = 0;
    std::int64_t d = 1;
};

// Needs a d other than 0. The sign moves to the numerator first, so Lowest(2, -4) becomes -2/4 and
// then -1/2; a zero numerator ends as 0/1.
Fraction Lowest(std::int64_t n, std::int64_t d)
{
    if (d < 0)
        n = -n, d = -d;
    const std::int64_t g = Gcd(n, d);
    return { n / g, d / g };
}

// Compares the parts without cross-multiplying, so 2/4 and 1/2 would count as different: both
// sides must already be reduced.
bool Same(const Fraction& a, const ExactNumber& b)
{
    return a.n == b.numerator() && a.d == b.denominator();
}

// Works on the operands' values, not on how they are written, and reduces each result: 1/2+1/4
// gives 6/8, then 3/4.
std::optional<Fraction> Work(Operation operation, const Fraction& a, const Fraction& b)
{
    switch (operation) {
    case Operation::Add:
        return Lowest(a.n * b.d + b.n * a.d, a.d * b.d);
    case Operation::Subtract:
        return Lowest(a.n * b.d - b.n * a.d, a.d * b.d);
    case Operation::Multiply:
        return Lowest(a.n * b.n, a.d * b.d);
    case Operation::Divide:
        // A zero divisor must be caught here, since it would reach Lowest as a zero denominator.
        if (b.n == 0)
            return std::nullopt;
        // Multiplying by the inverse can leave a negative denominator when b is negative; Lowest
        // turns the sign round.
        return Lowest(a.n * b.d, a.d * b.n);
    }
    return std::nullopt;
}

// As a textbook writes it: "2", "3/4", or above 1 with `mixed` "1又1/4".
std::string Written(const Fraction& f, bool mixed)
{
    if (f.d == 1)
        return std::to_string(f.n);
    // In lowest terms n equals d only for 1/1, which has already returned, so the remainder here
    // is never 0. 5/3 gives 1 and 2, written "1又2/3".
    if (mixed && f.n > f.d)
        return std::to_string(f.n / f.d) + "又" + std::to_string(f.n % f.d) + "/"
            + std::to_string(f.d);
    return std::to_string(f.n) + "/" + std::to_string(f.d);
}

// The operand as the sheet writes it, over `over` when not 0; none when it cannot be.
std::optional<std::string> WrittenOver(const Fraction& f, std::int64_t over)
{
    // A whole number stays whole even on a shared denominator: 1 over 4 is written "1", not "4/4".
    if (f.d == 1 || over == 0)
        return Written(f, false);
    // 1/2 over 4 scales by 4/2 to "2/4", but 1/3 over 4 would need a numerator that is not whole.
    if (over % f.d != 0)
        return std::nullopt;
    return std::to_string(f.n * (over / f.d)) + "/" + std::to_string(over);
}

bool InRange(const Range& range, std::int64_t v)
{
    return v >= range.min && v <= range.max;
}

// Holds references, so the section and problem must outlive it. Violations are only ever added, so
// each problem needs a Checker of its own.
struct Checker
{
    const Section& section;
    const Problem& problem;
    std::vector<std::string> violations {};

    void fail(const std::string& why) { violations.push_back(why); }

    // Improper operands stay below 2: over 5 the numerator may reach 9, otherwise 4.
    std::int64_t largestNumerator(std::int64_t d) const
    {
        return section.fractions.improper ? 2 * d - 1 : d - 1;
    }

    // A fraction operand as written: numerator n over denominator d.
    void checkWrittenFraction(std::int64_t n, std::int64_t d)
    {
        if (!InRange(section.fractions.denominators, d))
            fail("denominator " + std::to_string(d) + " out of its range");
        // The remainder test refuses a whole number in disguise such as 5/5, which the upper bound
        // alone lets through for improper operands.
        if (n < 1 || n > largestNumerator(d) || n % d == 0)
            fail("numerator " + std::to_string(n) + " not allowed over " + std::to_string(d));
    }

    // Does not check i, so callers test the number of operands first.
    Fraction operand(std::size_t i) const
    {
        return { problem.operands[i].numerator(), problem.operands[i].denominator() };
    }

    // The operand's written numerator over its written denominator.
    std::pair<std::int64_t, std::int64_t> written(std::size_t i)
    {
        const Fraction f = operand(i);
        const std::int64_t over = problem.writtenDenominator;
        if (over == 0)
            return { f.n, f.d };
        // Falls back to the operand's own parts after noting the failure, so the caller can still
        // check the rest.
        if (over % f.d != 0) {
            fail("an operand that cannot be written over " + std::to_string(over));
            return { f.n, f.d };
        }
        return { f.n * (over / f.d), over };
    }

    // Serves plain results and blanks, and also the left side of a comparison, which
    // checkComparison passes in as a Result problem.
    void checkArithmetic()
    {
        // Must come first: the code below reads two operands and one operation without further
        // tests.
        if (problem.operands.size() != 2 || problem.operations.size() != 1)
            return fail("wrong number of terms");
        const Operation operation = problem.operations[0];
        bool allowedOperation = false;
        for (Operation allowed : section.operations)
            allowedOperation = allowedOperation || allowed == operation;
        if (!allowedOperation)
            fail(std::string("operation ") + OperationSymbol(operation));
        const bool same = section.fractions.sameDenominator;
        if ((problem.writtenDenominator != 0) != same)
            fail("written over one denominator, or not, against the section");
        int wholes = 0;
        std::vector<std::int64_t> denominators;
        for (std::size_t i = 0; i < 2; ++i) {
            const Fraction f = operand(i);
            if (f.d == 1) {
                ++wholes;
                // Whole operands are held to the section's first operand range, while fractions
                // are held to the denominator range. The `continue` keeps a whole out of the
                // denominators compared below.
                const Range range = section.operands.front();
                if (!section.fractions.wholeOperands || f.n < 1 || !InRange(range, f.n))
                    fail("whole operand " + std::to_string(f.n) + " not allowed");
                continue;
            }
            const auto [n, d] = written(i);
            checkWrittenFraction(n, d);
            // On a shared denominator 2/4 is a proper way to write an operand; without one, each
            // fraction must be written reduced.
            if (!same && Gcd(n, d) != 1)
                fail("an operand not in lowest terms");
            denominators.push_back(d);
        }
        if (wholes == 2)
            fail("no fraction among the operands");
        // Compares the written denominators, so 1/2 and 1/4 over 4 count as the same. With one
        // whole operand there is nothing to compare.
        if (denominators.size() == 2 && (denominators[0] == denominators[1]) != same)
            fail("denominators the same, or different, against the section");
        const auto answer = Work(operation, operand(0), operand(1));
        if (!answer)
            return fail("cannot be worked");
        if (!Same(*answer, problem.answer))
            fail("wrong answer");
        if (answer->n < 0)
            fail("a difference below 0");
        // Multiplying the bounds by the positive denominator avoids division and its rounding:
        // 41/2 against a maximum of 20 compares 41 with 40 and fails.
        if (answer->n < section.result.min * answer->d
            || answer->n > section.result.max * answer->d)
            fail("answer out of the result range");
        if (section.avoidTrivial) {
            const bool equal = operand(0).n == operand(1).n && operand(0).d == operand(1).d;
            const auto isOne
                = [&](std::size_t i) { return operand(i).n == 1 && operand(i).d == 1; };
            // Trivial means a-a, a÷a, 1 on either side of ×, or a divisor of 1. Sums of equal
            // operands and 1÷a are allowed.
            if ((equal && (operation == Operation::Subtract || operation == Operation::Divide))
                || (operation == Operation::Multiply && (isOne(0) || isOne(1)))
                || (operation == Operation::Divide && isOne(1)))
                fail("a trivial problem");
        }
        std::string expected;
        for (std::size_t i = 0; i < 2; ++i) {
            if (i == 1)
                expected += OperationSymbol(operation);
            // "?" stands in for an operand that cannot be written over the shared denominator, so
            // the expected line can still be built.
            const std::string operandText
                = WrittenOver(operand(i), problem.writtenDenominator).value_or("?");
            expected += int(i) == problem.blank ? "（" + operandText + "）" : operandText;
        }
        expected += '=';
        // The answer is written reduced even when the operands share a denominator: 1/4+1/4 over 4
        // ends in 1/2, not 2/4.
        expected += Written(*answer, section.fractions.answer == FractionAnswer::Mixed);
        if (AnswerText(problem) != expected)
            fail("written " + AnswerText(problem) + ", not " + expected);
        if (section.kind == ProblemKind::Blank) {
            // Checked before the other operand is picked, because any value but 0 would otherwise
            // be taken to mean the second operand.
            if (problem.blank != 0 && problem.blank != 1)
                return fail("no blank");
            // a op x = c has one x unless a is 0 for ×, or c is 0 for a divisor.
            const Fraction other = operand(problem.blank == 0 ? 1 : 0);
            // 0×x=0 holds for every x, and 0÷x=0 for every x but 0. A blank dividend is exempt, as
            // x=c×b fixes it.
            if ((operation == Operation::Multiply && other.n == 0)
                || (operation == Operation::Divide && problem.blank == 1 && answer->n == 0))
                fail("a blank with more than one answer");
        } else if (problem.blank != -1) {
            fail("a blank outside the blank kind");
        }
    }

    // a/b against c/d as a×d against c×b.
    static const char* Sign(const Fraction& a, const Fraction& b)
    {
        // Both denominators are positive, so cross-multiplying keeps the order: 2/3 against 3/4
        // compares 8 with 9 and gives "<".
        const std::int64_t left = a.n * b.d;
        const std::int64_t right = b.n * a.d;
        return left < right ? "<" : left == right ? "=" : ">";
    }

    // Whether f is one of the section's fractions: over `over` (同分母), else in lowest terms.
    bool sectionFraction(const Fraction& f, std::int64_t over) const
    {
        std::int64_t n = f.n;
        std::int64_t d = f.d;
        if (over != 0) {
            if (over % f.d != 0)
                return false;
            n = f.n * (over / f.d);
            d = over;
        }
        // The range, numerator and remainder rules apply to the scaled form. Whole numbers never
        // pass, since n % 1 is 0.
        return InRange(section.fractions.denominators, d) && n >= 1 && n <= largestNumerator(d)
            && n % d != 0;
    }

    // The section's fractions strictly between a and b (over `over` for 同分母), by trying every
    // numerator and denominator.
    int fractionsBetween(const Fraction& a, const Fraction& b, std::int64_t over) const
    {
        int between = 0;
        const Range& denominators = section.fractions.denominators;
        for (std::int64_t d = denominators.min; d <= denominators.max; ++d) {
            if (over != 0 && d != over)
                continue;
            for (std::int64_t n = 1; n <= largestNumerator(d); ++n) {
                // Without a shared denominator, unreduced forms are skipped so that 1/2 and 2/4
                // count once. On a shared one, 2/4 is the only form of that value and must stay.
                if (n % d == 0 || (over == 0 && Gcd(n, d) != 1))
                    continue;
                const Fraction f { n, d };
                const auto less
                    = [](const Fraction& x, const Fraction& y) { return x.n * y.d < y.n * x.d; };
                // Either end may be the larger, so both orders are tried. The tests are strict, so
                // a and b themselves are not counted.
                if ((less(a, f) && less(f, b)) || (less(b, f) && less(f, a)))
                    ++between;
            }
        }
        return between;
    }

    // 比大小 of fractions: two of the section's fractions (同分母 over one denominator, else in
    // lowest terms over different ones), or a problem of the section beside its own value or one
    // of the ten fractions of the section nearest to it on the side the sign says.
    void checkComparison()
    {
        const std::int64_t over = problem.writtenDenominator;
        const bool same = section.fractions.sameDenominator;
        if ((over != 0) != same)
            fail("written over one denominator, or not, against the section");
        if (problem.rightOperands.size() != 1 || !problem.rightOperations.empty())
            return fail("the right side is not one number");
        const Fraction right { problem.rightOperands[0].numerator(),
            problem.rightOperands[0].denominator() };
        if (!Same(right, problem.rightAnswer))
            fail("wrong value of the right side");
        std::string leftText;
        Fraction left;
        std::string rightText;
        if (section.sides == CompareSides::NumberNumber) {
            if (problem.operands.size() != 1 || !problem.operations.empty())
                return fail("the left side is not one number");
            left = operand(0);
            for (const Fraction& f : { left, right }) {
                if (!sectionFraction(f, over))
                    fail(Written(f, false) + " is not one of the section's fractions");
            }
            if (!same && left.d == right.d)
                fail("two fractions of one denominator where they differ");
            if (left.n == right.n && left.d == right.d)
                fail("two fractions written alike");
            leftText = WrittenOver(left, over).value_or("?");
            rightText = WrittenOver(right, over).value_or("?");
        } else {
            // The left side is judged by the ordinary arithmetic rules, on copies with the kind
            // set to Result and the right operands dropped. The copies must live as long as
            // `worked`, which refers to them.
            Section sides = section;
            sides.kind = ProblemKind::Result;
            Problem side = problem;
            side.kind = ProblemKind::Result;
            side.rightOperands.clear();
            Checker worked { sides, side };
            worked.checkArithmetic();
            for (const std::string& broken : worked.violations)
                fail("left side: " + broken);
            // The inner checker has already reported a wrong number of terms; stopping here keeps
            // the next lines from reading operands that are not there.
            if (problem.operands.size() != 2 || problem.operations.size() != 1)
                return;
            left = *Work(problem.operations[0], operand(0), operand(1));
            const bool equal = std::string(Sign(left, right)) == "=";
            // A number equal to the left side is the problem's own value and may be whole, so only
            // unequal ones must be fractions of the section.
            if (!equal && !sectionFraction(right, over))
                fail(Written(right, false) + " is not one of the section's fractions");
            // Nine fractions in between make the right side the tenth nearest, which is allowed;
            // ten make it the eleventh.
            if (!equal && fractionsBetween(left, right, over) >= 10)
                fail(Written(right, false) + " is not among the ten nearest to the value");
            if (right.n < section.result.min * right.d || right.n > section.result.max * right.d)
                fail("the number beside the problem is out of the result range");
            leftText = WrittenOver(operand(0), over).value_or("?")
                + OperationSymbol(problem.operations[0])
                + WrittenOver(operand(1), over).value_or("?");
            // The value may not fit the shared denominator, and is then written as an answer would
            // be. The divisibility test makes the dereference valid.
            rightText = over != 0 && over % right.d == 0
                ? *WrittenOver(right, over)
                : Written(right, section.fractions.answer == FractionAnswer::Mixed);
        }
        if (!Same(left, problem.answer))
            fail("wrong value of the left side");
        const std::string expected = leftText + Sign(left, right) + rightText;
        if (AnswerText(problem) != expected)
            fail("written " + AnswerText(problem) + ", not " + expected);
    }

    // The operand's value and writtenDenominator together give the fraction as set: 3/4 with 8 is
    // 6/8, which must have a common factor left to cancel.
    void checkReduce()
    {
        if (problem.operands.size() != 1 || !problem.operations.empty())
            return fail("not one fraction to reduce");
        const auto [n, d] = written(0);
        checkWrittenFraction(n, d);
        if (Gcd(n, d) == 1)
            fail("already in lowest terms");
        const Fraction lowest = Lowest(n, d);
        if (!Same(lowest, problem.answer))
            fail("wrong answer");
        if (lowest.n < section.result.min * lowest.d || lowest.n > section.result.max * lowest.d)
            fail("answer out of the result range");
        const std::string expected = std::to_string(n) + "/" + std::to_string(d) + "="
            + Written(lowest, section.fractions.answer == FractionAnswer::Mixed);
        if (AnswerText(problem) != expected)
            fail("written " + AnswerText(problem) + ", not " + expected);
    }

    // The expected answer is the least common multiple of the denominators, as a whole number, so
    // any larger common denominator is refused.
    void checkCommonDenominator()
    {
        if (problem.operands.size() != 2 || !problem.operations.empty()
            || problem.writtenDenominator != 0)
            return fail("not two fractions to write over one denominator");
        const Fraction a = operand(0);
        const Fraction b = operand(1);
        checkWrittenFraction(a.n, a.d);
        checkWrittenFraction(b.n, b.d);
        if (a.d == b.d)
            fail("the same denominator already");
        // Dividing before multiplying keeps the product small: for 4 and 6, 4/2*6 is 12.
        const std::int64_t common = a.d / Gcd(a.d, b.d) * b.d;
        if (!Same({ common, 1 }, problem.answer))
            fail("wrong common denominator");
        if (!InRange(section.result, common))
            fail("common denominator out of the result range");
        const auto over = [common](const Fraction& f) {
            return std::to_string(f.n * (common / f.d)) + "/" + std::to_string(common);
        };
        const std::string expected
            = Written(a, false) + "=" + over(a) + "，" + Written(b, false) + "=" + over(b);
        if (AnswerText(problem) != expected)
            fail("written " + AnswerText(problem) + ", not " + expected);
    }
};

} // namespace

bool IsFractionSection(const Section& section)
{
    return section.fractions.enabled || section.kind == ProblemKind::Reduce
        || section.kind == ProblemKind::CommonDenominator;
}

std::vector<std::string> FractionRuleViolations(const Section& section, const Problem& problem)
{
    Checker checker { section, problem };
    // Only recorded: the check method is still chosen by the section's kind, so a problem of
    // another kind is held to the section's rules.
    if (problem.kind != section.kind)
        checker.fail("wrong kind");
    if (!problem.fractions)
        checker.fail("not written as fractions");
    if (problem.mixedAnswer != (section.fractions.answer == FractionAnswer::Mixed))
        checker.fail("mixed answers, or not, against the section");
    if (problem.remainder != 0)
        checker.fail("a remainder");
    // The last branch takes every remaining kind, so a new kind with rules of its own needs a
    // branch before it.
    if (section.kind == ProblemKind::Reduce)
        checker.checkReduce();
    else if (section.kind == ProblemKind::CommonDenominator)
        checker.checkCommonDenominator();
    else if (section.kind == ProblemKind::Compare)
        checker.checkComparison();
    else
        checker.checkArithmetic();
    return checker.violations;
}
