// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "core/worksheet_largest_problems.h"
#include "core/worksheet_refusal.h"
#include "tests/core/worksheet_rule_checker.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace {

using namespace numora::worksheet;

// Composes sheets of comparisons, two sides with a circle between them to be filled with <, = or
// >, and checks them with the separate rule checker. A table of named sections, put together by
// small nesting helpers, drives two parameterised tests: one for rules, repeats and equal shares
// of the outcomes, one for the width the layout allows. Plain tests then cover outcomes a section
// cannot take, designs that are refused, and the written form of question and answer.
struct CompareCase
{
    // Also becomes the test's name, with everything but letters and digits turned into '_', so two
    // names must still differ after that change.
    const char* name;
    Section section;
    /// Outcomes the section can take: two where no pair of sides is equal.
    int outcomes = 3;
};

// Each section in these tests starts here; fields not set keep the defaults of Section. The
// helpers below take a section by value and return the changed copy, so they can be nested, as in
// Ruled(Decimals(Comparing(...))).
Section Comparing(CompareSides sides, std::vector<Operation> operations,
    std::vector<Range> operands, Range result, int count)
{
    Section section;
    section.kind = ProblemKind::Compare;
    section.sides = sides;
    section.operations = std::move(operations);
    section.operands = std::move(operands);
    section.result = result;
    section.count = count;
    return section;
}

// Takes any callable that accepts a Section&, for the settings the other helpers have no parameter
// for, such as carry, mix, step or remainder.
Section Ruled(Section section, auto change)
{
    change(section);
    return section;
}

// One entry covers both sides, as in the case of two decimals of one place; { 1, 2 } gives the
// sides different places, so that 3.5 can stand beside 3.50.
Section Decimals(Section section, std::vector<int> places)
{
    section.decimals = std::move(places);
    return section;
}

// Leaves improper and wholeOperands at their defaults; a case that needs them sets them through
// Ruled.
Section Fractions(Section section, Range denominators, bool sameDenominator)
{
    section.fractions.enabled = true;
    section.fractions.denominators = denominators;
    section.fractions.sameDenominator = sameDenominator;
    return section;
}

constexpr auto Add = Operation::Add;
constexpr auto Sub = Operation::Subtract;
constexpr auto Mul = Operation::Multiply;
constexpr auto Div = Operation::Divide;

// An entry whose sides can never be equal must set outcomes to 2, or the share check would expect
// a third of the sheet to be answered =. With 30 problems, three outcomes get 10 each and two get
// 15 each.
const std::vector<CompareCase> CompareSections = {
    { "problem and number, add and subtract within 100",
        Comparing(CompareSides::ProblemNumber, { Add, Sub }, { { 0, 100 } }, { 0, 100 }, 30) },
    { "problem and number, carrying, by weight",
        Ruled(Comparing(CompareSides::ProblemNumber, { Add, Sub }, { { 10, 99 }, { 2, 9 } },
                  { 0, 100 }, 40),
            [](Section& s) {
                // The weights ask for three additions to one subtraction, and the outcomes must
                // still share the sheet: 40 problems split into 14, 13 and 13.
                s.carry = ColumnRule::Some;
                s.mix = { { Add, 3 }, { Sub, 1 } };
            }) },
    { "problem and number, times tables, no trivial",
        Ruled(Comparing(CompareSides::ProblemNumber, { Mul, Div }, { { 1, 81 }, { 1, 9 } },
                  { 1, 81 }, 24),
            [](Section& s) { s.avoidTrivial = true; }) },
    { "two problems, add and subtract within 20",
        Comparing(CompareSides::ProblemProblem, { Add, Sub }, { { 0, 20 } }, { 0, 20 }, 30) },
    { "two problems, times and divide with remainders asked",
        Ruled(Comparing(CompareSides::ProblemProblem, { Mul, Div }, { { 0, 81 }, { 1, 9 } },
                  { 0, 81 }, 30),
            [](Section& s) { s.remainder = RemainderRule::Some; }) },
    { "two problems, four digits",
        Comparing(CompareSides::ProblemProblem, { Add, Sub }, { { 0, 9999 } }, { 0, 9999 }, 20) },
    { "two numbers within 100",
        Comparing(CompareSides::NumberNumber, { Add }, { { 0, 100 } }, { 0, 100 }, 50) },
    { "two numbers, tens, ranges apart",
        Ruled(Comparing(CompareSides::NumberNumber, { Add }, { { 100, 9990 }, { 0, 1000 } },
                  { 0, 100 }, 21),
            [](Section& s) { s.step = 10; }) },
    { "two decimals of one place and of two, 3.5 and 3.50 equal",
        Decimals(Comparing(CompareSides::NumberNumber, { Add }, { { 1, 99 }, { 1, 999 } },
                     { 0, 100 }, 30),
            { 1, 2 }) },
    { "two decimals of two places and of one, ranges apart",
        Decimals(Comparing(CompareSides::NumberNumber, { Add }, { { 100, 2000 }, { 5, 250 } },
                     { 0, 100 }, 20),
            { 2, 1 }) },
    { "decimal problem and number, add and subtract within 20",
        Decimals(Comparing(CompareSides::ProblemNumber, { Add, Sub }, { { 1, 99 } }, { 0, 20 }, 30),
            { 1 }) },
    { "decimal problem and number, times and divide, by weight",
        Ruled(Decimals(Comparing(CompareSides::ProblemNumber, { Mul, Div },
                           { { 1, 999 }, { 1, 9 } }, { 0, 50 }, 24),
                  { 2, 1 }),
            [](Section& s) {
                s.mix = { { Mul, 1 }, { Div, 2 } };
            }) },
    { "two decimals of one place, never equal",
        Decimals(
            Comparing(CompareSides::NumberNumber, { Add }, { { 1, 99 } }, { 0, 100 }, 30), { 1 }),
        2 },
    { "two fractions of one denominator, never equal",
        Fractions(Comparing(CompareSides::NumberNumber, { Add }, { { 1, 9 } }, { 0, 100 }, 30),
            { 2, 12 }, true),
        2 },
    { "two fractions of different denominators, never equal",
        Ruled(
            Fractions(Comparing(CompareSides::NumberNumber, { Add }, { { 1, 9 } }, { 0, 100 }, 30),
                { 2, 9 }, false),
            [](Section& s) { s.fractions.improper = true; }),
        2 },
    { "fraction problem and number, one denominator, below 1",
        Fractions(Comparing(CompareSides::ProblemNumber, { Add, Sub }, { { 1, 9 } }, { 0, 1 }, 30),
            { 2, 10 }, true) },
    { "fraction problem and number, different denominators, mixed and whole operands",
        Ruled(Fractions(
                  Comparing(CompareSides::ProblemNumber, { Add, Mul }, { { 1, 5 } }, { 0, 5 }, 20),
                  { 2, 9 }, false),
            [](Section& s) {
                // Whole operands are accepted here because one side is a problem; with two bare
                // numbers the same setting is refused, as a test further down checks.
                s.fractions.improper = true;
                s.fractions.wholeOperands = true;
            }) },
};

// GoogleTest finds this by argument lookup and prints the name for a failing case, instead of the
// raw bytes of the struct.
void PrintTo(const CompareCase& c, std::ostream* out)
{
    *out << c.name;
}

class ComparedSection : public testing::TestWithParam<CompareCase>
{
};

// Ten thousand comparisons of each section: both sides keep the section's rules, the answer page
// writes the sign the sides' own values give, none repeats on its sheet, and the three outcomes
// share every sheet equally, within one.
TEST_P(ComparedSection, KeepsEveryRuleAndSharesTheOutcomes)
{
    const Section& section = GetParam().section;
    // Rounded up so that at least 10000 problems are drawn: a count of 30 gives 10029 / 30 = 334
    // sheets, or 10020 problems.
    const int sheets = (10000 + section.count - 1) / section.count;
    // The fixed seed draws the same sheets on each run, so a failure can be repeated.
    const auto composed = ComposeWorksheets(Design { "t", 0, { section } }, sheets, 20261216);
    int checked = 0;
    for (const ComposedSheet& sheet : composed) {
        ASSERT_EQ(sheet.sections[0].size(), std::size_t(section.count));
        // A new set for each sheet: the same comparison may come back on another sheet, but not on
        // this one.
        std::set<std::string> seen;
        for (const Problem& problem : sheet.sections[0]) {
            const auto violations = RuleViolations(section, problem);
            // The streamed message is evaluated only when the check fails, so front() is never
            // called on an empty list.
            ASSERT_TRUE(violations.empty()) << AnswerText(problem) << ": " << violations.front();
            // insert().second is false when the key is already in the set. SameProblemKey, not the
            // printed text, decides which comparisons count as the same.
            ASSERT_TRUE(seen.insert(SameProblemKey(problem)).second)
                << AnswerText(problem) << " twice on one sheet";
            ++checked;
        }
        const auto unfair = OutcomeShareViolations(sheet.sections[0], GetParam().outcomes);
        ASSERT_TRUE(unfair.empty()) << unfair.front();
    }
    // Without this, an empty result would skip the loops and pass with nothing checked.
    EXPECT_GE(checked, 10000);
}

// The layout is measured on the largest comparisons: every side drawn is written in no more
// digits than theirs.
TEST_P(ComparedSection, StaysWithinItsLargestProblems)
{
    const Section& section = GetParam().section;
    const std::vector<Problem> largest = LargestProblems(section);
    // With no largest problems, widest would stay 0 and the loop below would fail on its first
    // problem with a misleading message.
    ASSERT_FALSE(largest.empty());
    // Counts bytes, not characters: in UTF-8 the circle takes three and × or ÷ two, where a digit
    // or + takes one. Drawn and largest problems are measured the same way.
    const auto width = [](const std::string& text) { return text.size(); };
    std::size_t widest = 0;
    // One maximum over the whole list, so a drawn comparison is held to the widest text of them
    // all, whatever its signs.
    for (const Problem& problem : largest)
        widest = std::max(widest, width(ProblemText(problem)));
    for (const ComposedSheet& sheet : ComposeWorksheets(Design { "t", 0, { section } }, 20, 3)) {
        for (const Problem& problem : sheet.sections[0])
            ASSERT_LE(width(ProblemText(problem)), widest) << ProblemText(problem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ComparedSection, testing::ValuesIn(CompareSections), [](const auto& info) {
        // GoogleTest allows only ASCII letters, digits and '_' in a parameter name, so "two
        // numbers within 100" becomes two_numbers_within_100. The cast matters because isalnum is
        // undefined for a negative char.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// An outcome the section cannot take is left out, and the others share the sheet: 5+5 is the
// one problem, the largest value of the result range 0 to 10, so no number beside it is larger;
// and problems of ten different values have no equal pair.
TEST(CompareSections, LeaveOutAnOutcomeTheyCannotTake)
{
    const Section fives
        = Comparing(CompareSides::ProblemNumber, { Add }, { { 5, 5 } }, { 0, 10 }, 2);
    for (const ComposedSheet& sheet : ComposeWorksheets(Design { "t", 0, { fives } }, 50, 5)) {
        for (const Problem& problem : sheet.sections[0])
            EXPECT_TRUE(RuleViolations(fives, problem).empty()) << AnswerText(problem);
        // Two problems over two outcomes: one is answered = (5+5 beside 10) and one > (5+5 beside
        // a smaller number).
        const auto unfair = OutcomeShareViolations(sheet.sections[0], 2);
        EXPECT_TRUE(unfair.empty()) << unfair.front();
        // Which of the two comes first is not fixed, so both are held to "not smaller".
        EXPECT_GE(sheet.sections[0][0].answer, sheet.sections[0][0].rightAnswer);
        EXPECT_GE(sheet.sections[0][1].answer, sheet.sections[0][1].rightAnswer);
    }
    // 0+0 to 0+9 are ten different values: no two problems are equal.
    const Section apart
        = Comparing(CompareSides::ProblemProblem, { Add }, { { 0, 0 }, { 0, 9 } }, { 0, 9 }, 6);
    for (const ComposedSheet& sheet : ComposeWorksheets(Design { "t", 0, { apart } }, 50, 5)) {
        for (const Problem& problem : sheet.sections[0])
            EXPECT_TRUE(RuleViolations(apart, problem).empty()) << AnswerText(problem);
        // Six comparisons over two outcomes: three answered < and three answered >.
        const auto unfair = OutcomeShareViolations(sheet.sections[0], 2);
        EXPECT_TRUE(unfair.empty()) << unfair.front();
    }
}

// Too few comparisons of an outcome is refused before anything is composed, with the count,
// the share and the outcome; a problem side of three terms is a mistake in the design.
TEST(CompareSections, RefuseWithCounts)
{
    // The numbers 1 to 3 give only three pairs answered <: 1 and 2, 1 and 3, 2 and 3. Twelve
    // problems over three outcomes need 4 of each, so the section is one short.
    const Section few
        = Comparing(CompareSides::NumberNumber, { Add }, { { 1, 3 } }, { 0, 100 }, 12);
    try {
        ComposeWorksheets(Design { "t", 0, { few } }, 1, 1);
        FAIL() << "composed 12 comparisons of the numbers 1 to 3";
    } catch (const SectionRefusal& refusal) {
        // The facts carry the same numbers as the message in separate fields, so both are checked
        // and must agree.
        EXPECT_EQ(refusal.facts().reason, SectionRefusal::Reason::TooFewProblems);
        EXPECT_EQ(refusal.facts().available, 3u);
        EXPECT_EQ(refusal.facts().needed, 4);
        EXPECT_EQ(refusal.facts().comparison, "<");
        EXPECT_STREQ(refusal.what(),
            "Section 1 allows 3 different comparisons answered <, fewer than their share of 4 of "
            "the 12 each sheet needs");
    }
    Section chain = Comparing(CompareSides::ProblemNumber, { Add }, { { 0, 9 } }, { 0, 20 }, 5);
    chain.terms = 3;
    EXPECT_THROW(ComposeWorksheets(Design { "t", 0, { chain } }, 1, 1), numora::Error);
}

// Decimals and fractions are compared one or the other, a problem of them beside a number, and
// two numbers compared are both fractions: anything else is a mistake in the design.
TEST(CompareSections, RefuseDecimalsAndFractionsTheyCannotCompare)
{
    // The helpers work on copies, so these two bases stay unchanged and each mistake below differs
    // from its base only in the settings it names.
    const Section numbers
        = Comparing(CompareSides::NumberNumber, { Add }, { { 1, 9 } }, { 0, 20 }, 5);
    const Section problems
        = Comparing(CompareSides::ProblemProblem, { Add }, { { 1, 9 } }, { 0, 20 }, 5);
    const std::vector<std::pair<const char*, Section>> mistakes {
        { "decimals and fractions", Fractions(Decimals(numbers, { 1 }), { 2, 9 }, true) },
        { "two problems of decimals", Decimals(problems, { 1 }) },
        { "two problems of fractions", Fractions(problems, { 2, 9 }, true) },
        { "two fractions with whole operands",
            Ruled(Fractions(numbers, { 2, 9 }, false),
                [](Section& s) { s.fractions.wholeOperands = true; }) },
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, and the name tells which
    // mistake was composed.
    for (const auto& [name, section] : mistakes)
        EXPECT_THROW(ComposeWorksheets(Design { "t", 0, { section } }, 1, 1), numora::Error)
            << name;
}

// The problems are filled in by hand, so this tests the writing alone, without the engine. The
// question puts ○ between the sides, and the answer page puts there the sign that answer and
// rightAnswer give.
TEST(CompareSections, WriteTheCircleAndTheSign)
{
    Problem problem;
    problem.kind = ProblemKind::Compare;
    problem.operands = { 35, 8 };
    problem.operations = { Add };
    problem.answer = 43;
    problem.rightOperands = { 50, 7 };
    problem.rightOperations = { Sub };
    problem.rightAnswer = 43;
    EXPECT_EQ(ProblemText(problem), "35+8○50-7");
    EXPECT_EQ(AnswerText(problem), "35+8=50-7");
    // A side with one operand and no operations is a bare number; its value stands in the operands
    // and again in the answer.
    problem.rightOperands = { 42 };
    problem.rightOperations = {};
    problem.rightAnswer = 42;
    EXPECT_EQ(AnswerText(problem), "35+8>42");
    // Two decimals, each with all its places: 3.50 beside 3.5.
    Problem decimals;
    decimals.kind = ProblemKind::Compare;
    decimals.operands = { ExactNumber::Decimal(35, 1) };
    decimals.answer = decimals.operands[0];
    decimals.rightOperands = { ExactNumber::Decimal(350, 2) };
    decimals.rightAnswer = decimals.rightOperands[0];
    // 35 tenths and 350 hundredths are the same value, so the sign is =, yet each side must still
    // show its own number of places.
    decimals.sidePlaces = { 1, 2 };
    EXPECT_EQ(ProblemText(decimals), "3.5○3.50");
    EXPECT_EQ(AnswerText(decimals), "3.5=3.50");
    // Fractions over one denominator, the number beside over it too.
    Problem fractions;
    fractions.kind = ProblemKind::Compare;
    fractions.fractions = true;
    fractions.writtenDenominator = 4;
    fractions.operands = { ExactNumber::Fraction(1, 4), ExactNumber::Fraction(1, 4) };
    fractions.operations = { Add };
    // The sum is held as 1/2 and compared by value with 3/4. It is not written itself: the text
    // shows only the operands and the number beside them, over 4.
    fractions.answer = ExactNumber::Fraction(1, 2);
    fractions.rightOperands = { ExactNumber::Fraction(3, 4) };
    fractions.rightAnswer = fractions.rightOperands[0];
    EXPECT_EQ(ProblemText(fractions), "1/4+1/4○3/4");
    EXPECT_EQ(AnswerText(fractions), "1/4+1/4<3/4");
}

} // namespace
