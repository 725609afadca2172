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
using Ops = std::vector<Operation>;

constexpr Operation Add = Operation::Add;
constexpr Operation Sub = Operation::Subtract;
constexpr Operation Mul = Operation::Multiply;
constexpr Operation Div = Operation::Divide;

Section Chain(int terms, BracketRule brackets, Ops operations, std::vector<Range> operands,
    Range result, auto... changes)
{
    Section section;
    section.terms = terms;
    section.brackets = brackets;
    section.operations = std::move(operations);
    section.operands = std::move(operands);
    section.result = result;
    (changes(section), ...);
    return section;
}

const auto Blank = [](Section& s) { s.kind = ProblemKind::Blank; };
const auto Stepwise = [](Section& s) { s.kind = ProblemKind::Stepwise; };
const auto NoTrivial = [](Section& s) { s.avoidTrivial = true; };
const auto CarrySome = [](Section& s) { s.carry = ColumnRule::Some; };
const auto BorrowNone = [](Section& s) { s.borrow = ColumnRule::None; };
const auto Tens = [](Section& s) { s.step = 10; };
const auto MoreSums = [](Section& s) { s.mix = { { Add, 2 }, { Mul, 1 } }; };

struct BracketCase
{
    const char* name;
    Section section;
    int count;
};

void PrintTo(const BracketCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<BracketCase> BracketSections = {
    { "four terms, any, all four signs, the measured section",
        Chain(4, BracketRule::Any, { Add, Sub, Mul, Div }, { { 1, 100 } }, { 0, 1000 }), 20 },
    { "three terms, some, all four signs, no trivial",
        Chain(3, BracketRule::Some, { Add, Sub, Mul, Div }, { { 1, 20 } }, { 0, 100 }, NoTrivial),
        32 },
    { "three terms, any, small enough to list",
        Chain(3, BracketRule::Any, { Add, Mul }, { { 1, 9 } }, { 0, 60 }, CarrySome), 24 },
    { "four terms without brackets, add and subtract",
        Chain(4, BracketRule::None, { Add, Sub }, { { 0, 100 } }, { 0, 100 }, BorrowNone), 40 },
    { "four terms, some, tens, one range per operand",
        Chain(4, BracketRule::Some, { Add, Sub, Mul },
            { { 10, 90 }, { 10, 90 }, { 10, 50 }, { 10, 90 } }, { 0, 99999 }, Tens),
        27 },
    { "blanks with brackets",
        Chain(3, BracketRule::Any, { Add, Sub, Mul, Div }, { { 0, 12 } }, { 0, 50 }, Blank), 32 },
    { "blanks, four terms",
        Chain(4, BracketRule::Any, { Add, Sub, Mul, Div }, { { 1, 9 } }, { 0, 50 }, Blank), 64 },
    { "stepwise by weight",
        Chain(4, BracketRule::Any, { Add, Mul }, { { 2, 30 } }, { 0, 500 }, Stepwise, MoreSums),
        8 },
};

class BracketSection : public testing::TestWithParam<BracketCase>
{
};

// Ten thousand problems of each section, read back from their printed text by the checker's
// own arithmetic: every step keeps every rule, every bracket changes the order of working, no
// problem repeats on its sheet, and every combination of signs, and bracketed and plain, get
// their shares within one.
TEST_P(BracketSection, KeepsEveryRuleOnEveryStepWithoutRepeats)
{
    Section section = GetParam().section;
    section.count = GetParam().count;
    const int sheets = (10000 + section.count - 1) / section.count;
    const auto composed = ComposeWorksheets(Design { "t", 0, { section } }, sheets, 20261216);
    int checked = 0;
    for (const ComposedSheet& sheet : composed) {
        ASSERT_EQ(sheet.sections[0].size(), std::size_t(section.count));
        std::set<std::string> seen;
        for (const Problem& problem : sheet.sections[0]) {
            const auto violations = RuleViolations(section, problem);
            ASSERT_TRUE(violations.empty()) << AnswerText(problem) << ": " << violations.front();
            ASSERT_TRUE(seen.insert(SameProblemKey(problem)).second)
                << AnswerText(problem) << " twice on one sheet";
            ++checked;
        }
        const auto unfair = ShareViolations(section, sheet.sections[0]);
        ASSERT_TRUE(unfair.empty()) << unfair.front();
    }
    EXPECT_GE(checked, 10000);
}

int Digits(const ExactNumber& value)
{
    return static_cast<int>(value.text().size());
}

// Every sheet of a section is laid out for its largest problems: each drawn problem must be
// written no wider than one of them, with the same signs, brackets and blank.
TEST_P(BracketSection, StaysWithinItsLargestProblems)
{
    Section section = GetParam().section;
    section.count = GetParam().count;
    const std::vector<Problem> largest = LargestProblems(section);
    for (const ComposedSheet& sheet : ComposeWorksheets(Design { "t", 0, { section } }, 20, 3)) {
        for (const Problem& problem : sheet.sections[0]) {
            const bool covered = std::any_of(largest.begin(), largest.end(), [&](const Problem& l) {
                if (l.operations != problem.operations || l.brackets != problem.brackets
                    || l.blank != problem.blank || Digits(l.answer) < Digits(problem.answer))
                    return false;
                for (std::size_t i = 0; i < problem.operands.size(); ++i) {
                    if (Digits(l.operands[i]) < Digits(problem.operands[i]))
                        return false;
                }
                return true;
            });
            ASSERT_TRUE(covered) << AnswerText(problem);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Brackets, BracketSection, testing::ValuesIn(BracketSections), [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A section small enough to list counts exactly the problems the checker finds by writing every
// operand and sign into every way of bracketing them.
TEST(BracketCount, MatchesEveryWayOfWritingTheProblems)
{
    const std::vector<std::pair<const char*, Section>> small = {
        { "three terms, any",
            Chain(3, BracketRule::Any, { Add, Sub, Mul, Div }, { { 1, 6 } }, { 0, 20 }) },
        { "three terms, some, carry",
            Chain(3, BracketRule::Some, { Add, Mul }, { { 1, 9 } }, { 0, 50 }, CarrySome) },
        { "four terms, any",
            Chain(4, BracketRule::Any, { Add, Sub, Mul }, { { 1, 4 } }, { 0, 20 }) },
        { "four terms, none, no trivial",
            Chain(4, BracketRule::None, { Sub, Div }, { { 0, 9 } }, { 0, 9 }, NoTrivial) },
        { "four terms, some, divisions",
            Chain(4, BracketRule::Some, { Add, Div }, { { 1, 6 } }, { 0, 12 }) },
    };
    for (const auto& [name, section] : small)
        EXPECT_EQ(CountDifferentProblems(section), CountAllowedBracketTexts(section)) << name;
}

// The lines of 脱式计算 as a textbook writes them: one step a line, brackets first (the inner
// first), then × and ÷, then + and -, each from the left; a bracket whose inside is worked goes.
TEST(StepwiseLines, WorkOneStepALineInTheTaughtOrder)
{
    struct Case
    {
        Problem problem;
        std::vector<std::string> lines;
    };
    const auto problem
        = [](std::vector<std::int64_t> operands, Ops operations, std::vector<Bracket> brackets,
              std::int64_t answer, std::int64_t remainder = 0) {
              Problem p;
              p.operands.assign(operands.begin(), operands.end());
              p.operations = std::move(operations);
              p.brackets = std::move(brackets);
              p.answer = answer;
              p.remainder = remainder;
              return p;
          };
    const std::vector<Case> cases = {
        { problem({ 36, 24, 5 }, { Add, Div }, { { 0, 1 } }, 12), { "(36+24)÷5", "=60÷5", "=12" } },
        { problem({ 12, 3, 48, 6 }, { Mul, Add, Div }, {}, 44),
            { "12×3+48÷6", "=36+48÷6", "=36+8", "=44" } },
        { problem({ 48, 2, 6, 3 }, { Sub, Add, Mul }, { { 0, 2 }, { 1, 2 } }, 120),
            { "[48-(2+6)]×3", "=(48-8)×3", "=40×3", "=120" } },
        { problem({ 8, 2, 9, 4 }, { Add, Mul, Sub }, { { 0, 1 }, { 2, 3 } }, 50),
            { "(8+2)×(9-4)", "=10×(9-4)", "=10×5", "=50" } },
        { problem({ 90, 4, 5, 2 }, { Sub, Mul, Add }, { { 2, 3 } }, 62),
            { "90-4×(5+2)", "=90-4×7", "=90-28", "=62" } },
        { problem({ 29, 4 }, { Div }, {}, 7, 1), { "29÷4", "=7……1" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepwiseLines(c.problem), c.lines) << c.lines.front();
}

// Brackets print around whole operands, "[ ]" around a "( )", and a blank can stand inside them.
TEST(ProblemText, WritesBrackets)
{
    Problem sum { ProblemKind::Result, { 36, 24, 5 }, { Add, Div }, 12 };
    sum.brackets = { { 0, 1 } };
    EXPECT_EQ(ProblemText(sum), "(36+24)÷5=");
    EXPECT_EQ(AnswerText(sum), "(36+24)÷5=12");
    Problem nested { ProblemKind::Result, { 90, 48, 2, 6 }, { Sub, Sub, Add }, 50 };
    nested.brackets = { { 1, 3 }, { 2, 3 } };
    EXPECT_EQ(ProblemText(nested), "90-[48-(2+6)]=");
    Problem blank = sum;
    blank.kind = ProblemKind::Blank;
    blank.blank = 1;
    EXPECT_EQ(ProblemText(blank), "(36+（ ）)÷5=12");
    EXPECT_EQ(AnswerText(blank), "(36+（24）)÷5=12");
}

// What the engine cannot compose is refused with the reason: a section of the wrong terms, brackets
// on two terms, or too few problems for a sheet.
TEST(BracketSection, RefusesWhatItCannotCompose)
{
    const auto refusal = [](Section section) -> std::string {
        try {
            ComposeWorksheets(Design { "t", 0, { section } }, 1, 1);
        } catch (const numora::Error& error) {
            return error.what();
        }
        return "composed";
    };
    EXPECT_EQ(refusal(Chain(5, BracketRule::None, { Add }, { { 0, 9 } }, { 0, 99 })),
        "Section 1: terms must be 2, 3 or 4");
    EXPECT_EQ(refusal(Chain(2, BracketRule::Some, { Add }, { { 0, 9 } }, { 0, 99 })),
        "Section 1: brackets need 3 or 4 terms");
    EXPECT_EQ(refusal(Chain(3, BracketRule::Some, { Add }, { { 1, 2 } }, { 0, 99 })),
        "Section 1 allows 8 different problems, fewer than the 20 each sheet needs");
    // 20 problems a-b-c and 75 a-(b-c): the plain half of 60 is short.
    Section halves = Chain(3, BracketRule::Any, { Sub }, { { 1, 5 } }, { 0, 9 });
    halves.count = 60;
    try {
        ComposeWorksheets(Design { "t", 0, { halves } }, 1, 1);
        ADD_FAILURE() << "composed";
    } catch (const SectionRefusal& error) {
        EXPECT_EQ(error.facts().reason, SectionRefusal::Reason::TooFewProblems);
        EXPECT_EQ(error.facts().available, 20u);
        EXPECT_EQ(error.facts().needed, 30);
        EXPECT_EQ(error.facts().bracketed, false);
    }
    // Too wide to list: the bounded attempts count what they found, and say which share failed.
    try {
        ComposeWorksheets(
            Design {
                "t", 0, { Chain(4, BracketRule::Some, { Add }, { { 1000, 9999 } }, { 0, 9 }) } },
            1, 1);
        ADD_FAILURE() << "composed";
    } catch (const SectionRefusal& error) {
        EXPECT_EQ(error.facts().reason, SectionRefusal::Reason::FoundTooFew);
        EXPECT_EQ(error.facts().available, 0u);
        EXPECT_EQ(error.facts().operations, (Ops { Add, Add, Add }));
        EXPECT_EQ(error.facts().bracketed, true);
        EXPECT_STREQ(error.what(),
            "Section 1: found only 0 different problems with +++ with brackets for its share of "
            "20 of the 20 each sheet needs");
    }
}

// The same seed gives the same sheets, drawn step by step as well as from a list.
TEST(BracketSection, SameSeedSameSheets)
{
    for (const BracketCase& c : BracketSections) {
        Section section = c.section;
        section.count = c.count;
        const Design design { "t", 0, { section } };
        const auto first = ComposeWorksheets(design, 3, 99);
        const auto again = ComposeWorksheets(design, 3, 99);
        for (std::size_t s = 0; s < first.size(); ++s)
            EXPECT_EQ(first[s].sections, again[s].sections) << c.name;
    }
}

} // namespace
