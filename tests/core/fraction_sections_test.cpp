// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "core/worksheet_refusal.h"
#include "tests/core/worksheet_rule_checker.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace {

using namespace numora::worksheet;

// Tests composing fraction worksheets from both sides: sections that must fill sheets correctly
// and designs that must be refused. The helpers take a Section by value and return the changed
// copy, so a case can be nested in one expression. The parameterised test finds how many problems
// a sheet can hold, composes about ten thousand, and hands them to the rule checker. The other
// tests fix exact texts, the figures in a refusal, and equal sheets for equal seeds.
constexpr Operation Add = Operation::Add;
constexpr Operation Sub = Operation::Subtract;
constexpr Operation Mul = Operation::Multiply;
constexpr Operation Div = Operation::Divide;

// Sets `enabled` only for Result and Blank; Reduce and CommonDenominator are fraction sections by
// their kind. A test that wants fractions in another kind must set the flag itself.
Section Fractions(
    ProblemKind kind, std::vector<Operation> operations, bool same, Range denominators)
{
    Section section;
    section.kind = kind;
    section.operations = std::move(operations);
    section.fractions.enabled = kind == ProblemKind::Result || kind == ProblemKind::Blank;
    section.fractions.sameDenominator = same;
    section.fractions.denominators = denominators;
    return section;
}

// Replaces the operand ranges with a single one, the range that the whole operands are drawn from.
Section WithWholes(Section section, Range wholes)
{
    section.fractions.wholeOperands = true;
    section.operands = { wholes };
    return section;
}

Section Improper(Section section, FractionAnswer answer)
{
    section.fractions.improper = true;
    section.fractions.answer = answer;
    return section;
}

Section Bounded(Section section, Range result, bool avoidTrivial)
{
    section.result = result;
    section.avoidTrivial = avoidTrivial;
    return section;
}

// The name also becomes the test's name, so names must still differ once their punctuation and
// spaces turn into underscores.
struct FractionCase
{
    const char* name;
    Section section;
};

const FractionCase Cases[] = {
    { "same denominator, add and subtract",
        Fractions(ProblemKind::Result, { Add, Sub }, true, { 2, 12 }) },
    { "different denominators, add and subtract",
        Fractions(ProblemKind::Result, { Add, Sub }, false, { 2, 12 }) },
    { "times and divide with wholes, no trivial",
        Bounded(
            WithWholes(Fractions(ProblemKind::Result, { Mul, Div }, false, { 2, 10 }), { 1, 9 }),
            { 0, 20 }, true) },
    { "improper operands, answers left improper",
        Improper(Fractions(ProblemKind::Result, { Add, Sub, Mul, Div }, false, { 2, 6 }),
            FractionAnswer::Improper) },
    { "blanks, same denominator, with wholes",
        WithWholes(Fractions(ProblemKind::Blank, { Add, Sub }, true, { 3, 9 }), { 1, 3 }) },
    { "reduce", Fractions(ProblemKind::Reduce, {}, false, { 2, 20 }) },
    { "reduce improper into mixed numbers",
        Improper(Fractions(ProblemKind::Reduce, {}, false, { 2, 12 }), FractionAnswer::Mixed) },
    { "common denominator", Fractions(ProblemKind::CommonDenominator, {}, false, { 2, 12 }) },
};

class FractionSection : public testing::TestWithParam<FractionCase>
{
};

// The most problems, up to 100, that one sheet of `section` holds.
int FullestCount(Section section)
{
    // The number of different problems is only a ceiling, because each operation must also fill
    // its share. Taking the minimum before the cast keeps a huge count from overflowing int.
    section.count = int(std::min<std::uint64_t>(CountDifferentProblems(section), 100));
    for (;; --section.count) {
        try {
            ComposeWorksheets(Design { "t", 0, { section } }, 1, 1);
            return section.count;
        } catch (const SectionRefusal&) {
            // Rethrows at 1, so a section that cannot hold a single problem fails the test instead
            // of counting down further.
            if (section.count == 1)
                throw;
        }
    }
}

// Ten thousand problems of each section judged by the checker's own fraction arithmetic: every
// rule kept, every answer right and written in lowest terms, no repeat on a sheet, fair shares.
TEST_P(FractionSection, KeepsEveryRuleWithoutRepeats)
{
    Section section = GetParam().section;
    section.count = FullestCount(section);
    // Rounds up so the total is not short: with 30 problems a sheet, 334 sheets give 10020.
    const int sheets = (10000 + section.count - 1) / section.count;
    int checked = 0;
    for (const ComposedSheet& sheet :
        ComposeWorksheets(Design { "t", 0, { section } }, sheets, 20261216)) {
        ASSERT_EQ(sheet.sections[0].size(), std::size_t(section.count));
        // Starts empty for each sheet, so a problem may come back on a later sheet but not on the
        // same one.
        std::set<std::string> seen;
        for (const Problem& problem : sheet.sections[0]) {
            const auto violations = RuleViolations(section, problem);
            ASSERT_TRUE(violations.empty()) << AnswerText(problem) << ": " << violations.front();
            ASSERT_TRUE(seen.insert(SameProblemKey(problem)).second)
                << AnswerText(problem) << " twice on one sheet";
            ++checked;
        }
        // Shares can only be judged over a whole sheet, so this stands outside the loop over
        // single problems.
        const auto unfair = ShareViolations(section, sheet.sections[0]);
        ASSERT_TRUE(unfair.empty()) << unfair.front();
    }
    // Keeps the test from passing on too few sheets, when the loops above would have little or
    // nothing to check.
    EXPECT_GE(checked, 10000);
}

INSTANTIATE_TEST_SUITE_P(Sections, FractionSection, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// Builds a problem by hand, without the engine. By default each fraction keeps its own
// denominator, answers may be mixed, and nothing is blank.
Problem Made(ProblemKind kind, std::vector<ExactNumber> operands, std::vector<Operation> operations,
    ExactNumber answer, std::int64_t over = 0, bool mixed = true, int blank = -1)
{
    Problem problem;
    problem.kind = kind;
    problem.fractions = true;
    problem.mixedAnswer = mixed;
    problem.operands = std::move(operands);
    problem.operations = std::move(operations);
    problem.answer = answer;
    problem.writtenDenominator = over;
    problem.blank = blank;
    return problem;
}

TEST(FractionText, WritesFractionsMixedNumbersAndTheKindsOwnForms)
{
    const auto f = ExactNumber::Fraction;
    // Operands are given by value and `over` decides how they print: 1/2 over 4 reads 2/4, and 3/4
    // over 8 reads 6/8. `set` is the line as the pupil gets it, `answered` the same line filled
    // in.
    const struct
    {
        Problem problem;
        const char* set;
        const char* answered;
    } cases[] = {
        { Made(ProblemKind::Result, { f(1, 2), f(1, 4) }, { Add }, f(3, 4), 4),
            "2/4+1/4=", "2/4+1/4=3/4" },
        { Made(ProblemKind::Result, { f(3, 4), f(3, 4) }, { Add }, f(3, 2)),
            "3/4+3/4=", "3/4+3/4=1又1/2" },
        { Made(ProblemKind::Result, { f(3, 4), f(3, 4) }, { Add }, f(3, 2), 0, false),
            "3/4+3/4=", "3/4+3/4=3/2" },
        { Made(ProblemKind::Result, { 2, f(1, 2) }, { Div }, 4), "2÷1/2=", "2÷1/2=4" },
        { Made(ProblemKind::Blank, { f(1, 2), f(1, 3) }, { Add }, f(5, 6), 0, true, 1),
            "1/2+（ ）=5/6", "1/2+（1/3）=5/6" },
        { Made(ProblemKind::Reduce, { f(3, 4) }, {}, f(3, 4), 8), "6/8=", "6/8=3/4" },
        { Made(ProblemKind::Reduce, { f(5, 3) }, {}, f(5, 3), 6), "10/6=", "10/6=1又2/3" },
        { Made(ProblemKind::CommonDenominator, { f(1, 2), f(1, 3) }, {}, 6), "1/2和1/3",
            "1/2=3/6，1/3=2/6" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProblemText(c.problem), c.set);
        EXPECT_EQ(AnswerText(c.problem), c.answered);
    }
}

TEST(FractionSections, AreRefusedWithTheirCounts)
{
    // 1/2 和 1/3, 1/2 和 2/3: only two pairs of 2 and 3.
    Section common = Fractions(ProblemKind::CommonDenominator, {}, false, { 2, 3 });
    common.count = 3;
    try {
        ComposeWorksheets(Design { "t", 0, { common } }, 1, 1);
        // Reaching this line means no refusal was thrown, which must fail the test.
        FAIL() << "composed";
    } catch (const SectionRefusal& refusal) {
        EXPECT_EQ(refusal.facts().available, 2u);
        EXPECT_EQ(refusal.facts().needed, 3);
    }
    // Over 2 and 3 without a-a: four sums but one difference (2/3-1/3), short of its share of 2.
    Section differences = Fractions(ProblemKind::Result, { Add, Sub }, true, { 2, 3 });
    // Without a-a the two operations cannot share four problems as two and two, though five
    // different problems exist in all.
    differences.avoidTrivial = true;
    differences.count = 4;
    try {
        ComposeWorksheets(Design { "t", 0, { differences } }, 1, 1);
        FAIL() << "composed";
    } catch (const SectionRefusal& refusal) {
        // The refusal must name only the operation that falls short, with figures for its share
        // and not for the whole section.
        EXPECT_EQ(refusal.facts().operations, std::vector<Operation> { Sub });
        EXPECT_EQ(refusal.facts().available, 1u);
        EXPECT_EQ(refusal.facts().needed, 2);
    }
}

TEST(FractionSections, RefuseRulesTheyCannotKeep)
{
    Section vertical = Fractions(ProblemKind::Vertical, { Add }, true, { 2, 9 });
    // Needed because Fractions leaves the flag off for Vertical, and the section would otherwise
    // not ask for fractions.
    vertical.fractions.enabled = true;
    Section denominatorOne = Fractions(ProblemKind::Result, { Add }, true, { 1, 9 });
    Section wideWholes
        = WithWholes(Fractions(ProblemKind::Result, { Mul }, false, { 2, 9 }), { 1, 9999 });
    Section chain = Fractions(ProblemKind::Result, { Add }, true, { 2, 9 });
    chain.terms = 3;
    chain.operands = { Range {} };
    // EXPECT_THROW lets the loop go on after a failure, so all four sections are tried.
    for (const Section& section : { vertical, denominatorOne, wideWholes, chain })
        EXPECT_THROW(ComposeWorksheets(Design { "t", 0, { section } }, 1, 1), numora::Error);
}

TEST(FractionSections, KeepApartFromWholeNumberSectionsAndGiveTheSameSheetsForASeed)
{
    // A default section comes first, so the fractions are found at index 1 below.
    const Section whole;
    Section fractions = Fractions(ProblemKind::Result, { Add }, true, { 2, 3 });
    // 1/2+1/2, 1/3+1/3, 1/3+2/3, 2/3+2/3: all four, beside a section of whole numbers.
    fractions.count = 4;
    const Design design { "t", 0, { whole, fractions } };
    const auto sheets = ComposeWorksheets(design, 3, 7);
    const auto again = ComposeWorksheets(design, 3, 7);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i].sections, again[i].sections);
    EXPECT_EQ(sheets[0].sections[1].size(), 4u);
}

} // namespace
