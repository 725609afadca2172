// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "core/worksheet_engine_fault.h"
#include "core/worksheet_largest_problems.h"
#include "core/worksheet_pair_space.h"
#include "core/worksheet_random.h"
#include "core/worksheet_refusal.h"
#include "core/worksheet_step.h"
#include "tests/core/worksheet_rule_checker.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

using namespace numora::worksheet;
using Ops = std::vector<Operation>;
using Ranges = std::vector<Range>;

constexpr Operation Add = Operation::Add;
constexpr Operation Sub = Operation::Subtract;
constexpr Operation Mul = Operation::Multiply;
constexpr Operation Div = Operation::Divide;

struct SectionCase
{
    const char* name;
    Section section;
};

Section Make(Ops operations, Ranges operands, Range result = { 0, 9999 }, int terms = 2)
{
    Section section;
    section.operations = std::move(operations);
    section.operands = std::move(operands);
    section.result = result;
    section.terms = terms;
    return section;
}

Section Counted(Section section, int count)
{
    section.count = count;
    return section;
}

Section With(Section section, auto change)
{
    change(section);
    return section;
}

const auto CarryNone = [](Section& s) { s.carry = ColumnRule::None; };
const auto CarrySome = [](Section& s) { s.carry = ColumnRule::Some; };
const auto BorrowNone = [](Section& s) { s.borrow = ColumnRule::None; };
const auto BorrowSome = [](Section& s) { s.borrow = ColumnRule::Some; };
const auto Blank = [](Section& s) { s.kind = ProblemKind::Blank; };
const auto Vertical = [](Section& s) { s.kind = ProblemKind::Vertical; };
const auto NoTrivial = [](Section& s) { s.avoidTrivial = true; };
const auto Step = [](std::int32_t step) { return [step](Section& s) { s.step = step; }; };
const auto Remainder
    = [](RemainderRule rule) { return [rule](Section& s) { s.remainder = rule; }; };
const auto Mix
    = [](std::vector<OperationWeight> mix) { return [mix](Section& s) { s.mix = mix; }; };
const auto Decimals = [](std::vector<int> places, int quotientPlaces = 2) {
    return [places, quotientPlaces](Section& s) {
        s.decimals = places;
        s.quotientPlaces = quotientPlaces;
    };
};

// Sections covering each rule, the edges of the ranges, chains and blanks.
const std::vector<SectionCase> CheckedSections = {
    { "add within 20, carry none", With(Make({ Add }, { { 0, 20 } }, { 0, 20 }), CarryNone) },
    { "add within 20, carry some", With(Make({ Add }, { { 0, 20 } }, { 0, 20 }), CarrySome) },
    { "add four digits, carry none", With(Make({ Add }, { { 0, 9999 } }), CarryNone) },
    { "add four digits, carry some", With(Make({ Add }, { { 0, 9999 } }), CarrySome) },
    { "subtract within 100, borrow none", With(Make({ Sub }, { { 0, 100 } }), BorrowNone) },
    { "subtract within 100, borrow some", With(Make({ Sub }, { { 0, 100 } }), BorrowSome) },
    { "add and subtract, both some",
        With(With(Make({ Add, Sub }, { { 10, 99 } }, { 0, 100 }), CarrySome), BorrowSome) },
    { "tens only", With(Make({ Add, Sub }, { { 0, 90 } }, { 0, 100 }), Step(10)) },
    { "step 7, carry none", With(With(Make({ Add }, { { 0, 9999 } }), Step(7)), CarryNone) },
    { "step 3, borrow some", With(With(Make({ Sub }, { { 0, 9999 } }), Step(3)), BorrowSome) },
    { "step 250, carry some", With(With(Make({ Add }, { { 0, 9999 } }), Step(250)), CarrySome) },
    { "narrow result", Make({ Add, Sub }, { { 0, 9999 } }, { 5000, 5000 }) },
    { "operands at the top edge",
        Make({ Add, Sub, Mul, Div }, { { 9990, 9999 } }, { 0, 99999999 }) },
    { "one per operand", Make({ Add, Sub }, { { 20, 29 }, { 0, 9 } }) },
    { "times table, no trivial", With(Make({ Mul }, { { 0, 9 } }), NoTrivial) },
    { "two digits times one", Make({ Mul }, { { 10, 99 }, { 2, 9 } }) },
    { "large products", Make({ Mul }, { { 0, 9999 } }, { 0, 99999999 }) },
    { "exact division", Make({ Div }, { { 0, 81 }, { 1, 9 } }, { 0, 9 }) },
    { "division with remainder",
        With(Make({ Div }, { { 0, 99 }, { 2, 9 } }, { 1, 9 }), Remainder(RemainderRule::Some)) },
    { "division either way",
        With(Make({ Div }, { { 0, 9999 }, { 0, 99 } }), Remainder(RemainderRule::Any)) },
    { "all four, no trivial", With(Make({ Add, Sub, Mul, Div }, { { 0, 20 } }), NoTrivial) },
    { "blanks, add and subtract", With(Make({ Add, Sub }, { { 0, 20 } }, { 0, 20 }), Blank) },
    { "blanks with zeros, times and divide", With(Make({ Mul, Div }, { { 0, 9 } }), Blank) },
    { "blanks, remainders",
        With(With(Make({ Div }, { { 0, 60 }, { 1, 9 } }), Blank), Remainder(RemainderRule::Any)) },
    { "vertical three digits", With(Make({ Add, Sub }, { { 100, 999 } }, { 0, 999 }), Vertical) },
    { "chains, add and subtract",
        With(With(Make({ Add, Sub }, { { 0, 100 } }, { 0, 100 }, 3), CarrySome), BorrowNone) },
    { "chains, all four",
        With(Make({ Add, Sub, Mul, Div }, { { 1, 50 }, { 1, 9 }, { 1, 9 } }, { 0, 100 }, 3),
            NoTrivial) },
    { "chains, times and divide with zeros", Make({ Mul, Div }, { { 0, 12 } }, { 0, 200 }, 3) },
    { "chains, blanks with zeros",
        With(Make({ Add, Sub, Mul, Div }, { { 0, 6 } }, { 0, 50 }, 3), Blank) },
    { "chains, tens", With(Make({ Add, Sub }, { { 0, 100 } }, { 0, 100 }, 3), Step(10)) },
    { "chains of wide operands, narrow result",
        With(Make({ Add, Sub }, { { 0, 9999 } }, { 0, 30 }, 3), CarrySome) },
    { "chains too wide to list",
        With(Make({ Add, Sub }, { { 0, 9999 } }, { 0, 9999 }, 3), CarrySome) },
    // Built step by step, each of the 16 pairs of signs for its own share.
    { "chains of all four too wide to list",
        Make({ Add, Sub, Mul, Div }, { { 0, 9999 } }, { 0, 9999 }, 3) },
    // Decimals, in units of each operand's last place: [1, 99] with 1 place is 0.1 to 9.9.
    { "decimals, tenths carrying",
        With(With(Make({ Add }, { { 1, 99 } }, { 0, 20 }), Decimals({ 1 })), CarrySome) },
    { "decimals, hundredths less tenths borrowing",
        With(With(Make({ Sub }, { { 1, 999 }, { 1, 99 } }, { 0, 10 }), Decimals({ 2, 1 })),
            BorrowSome) },
    { "decimals, add and subtract without carry or borrow",
        With(With(With(Make({ Add, Sub }, { { 1, 999 } }, { 0, 100 }), Decimals({ 2 })), CarryNone),
            BorrowNone) },
    { "decimals, products", With(Make({ Mul }, { { 1, 99 } }, { 0, 100 }), Decimals({ 1 })) },
    { "decimals, quotients within a place",
        With(With(Make({ Div }, { { 1, 999 }, { 1, 99 } }, { 0, 100 }), Decimals({ 2, 1 }, 1)),
            NoTrivial) },
    { "decimals, all four as blanks",
        With(With(Make({ Add, Sub, Mul, Div }, { { 1, 99 } }, { 0, 100 }), Decimals({ 1 })),
            Blank) },
    { "decimals, vertical",
        With(With(Make({ Add, Sub, Mul }, { { 1, 9999 }, { 1, 999 } }, { 0, 1000 }),
                 Decimals({ 2 })),
            Vertical) },
};

void PrintTo(const SectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ComposedSection : public testing::TestWithParam<SectionCase>
{
};

// The most problems, up to 100, that a sheet of `section` can hold with every operation's share
// met.
int FullestCount(Section section)
{
    section.count = static_cast<int>(std::min<std::uint64_t>(CountDifferentProblems(section), 100));
    for (;; --section.count) {
        try {
            ComposeWorksheets(Design { "t", 0, { section } }, 1, 1);
            return section.count;
        } catch (const SectionRefusal& refusal) {
            if (section.count == 1 || refusal.facts().operations.empty())
                throw;
        }
    }
}

// Ten thousand problems of each section: every one keeps every rule, none repeats on its sheet
// (a+b and b+a being the same), and every sheet gives each operation (in chains each combination)
// its share and each blank place its share, within one.
TEST_P(ComposedSection, KeepsEveryRuleWithoutRepeats)
{
    Section section = GetParam().section;
    section.count = FullestCount(section);
    const int sheets = (10000 + section.count - 1) / section.count;
    const auto composed = ComposeWorksheets(Design { "t", 0, { section } }, sheets, 20261215);

    ASSERT_EQ(composed.size(), std::size_t(sheets));
    int checked = 0;
    for (const ComposedSheet& sheet : composed) {
        ASSERT_EQ(sheet.sections.size(), 1u);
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

// Whether `largest` is written at least as wide and as tall as `problem`: the same signs and
// blank, and as many digits or more in every number, a remainder where `problem` has one.
bool Covers(const Problem& largest, const Problem& problem)
{
    if (largest.kind != problem.kind || largest.operations != problem.operations
        || largest.blank != problem.blank || largest.operands.size() != problem.operands.size())
        return false;
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        if (Digits(largest.operands[i]) < Digits(problem.operands[i]))
            return false;
    }
    return Digits(largest.answer) >= Digits(problem.answer)
        && (problem.remainder == 0
            || (largest.remainder != 0 && Digits(largest.remainder) >= Digits(problem.remainder)));
}

// A sheet is laid out for a section's largest problems, so every problem drawn must be covered
// by one of them, or one sheet of a job would need smaller type than another.
TEST_P(ComposedSection, StaysWithinItsLargestProblems)
{
    Section section = GetParam().section;
    section.count = FullestCount(section);
    const std::vector<Problem> largest = LargestProblems(section);
    for (const ComposedSheet& sheet : ComposeWorksheets(Design { "t", 0, { section } }, 30, 11)) {
        for (const Problem& problem : sheet.sections[0]) {
            ASSERT_TRUE(std::any_of(largest.begin(), largest.end(), [&](const Problem& large) {
                return Covers(large, problem);
            })) << AnswerText(problem);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ComposedSection, testing::ValuesIn(CheckedSections), [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The count a section reports is the number of different problems found by trying every operand.
TEST(CountDifferentProblems, MatchesTryingEveryOperand)
{
    const std::vector<SectionCase> small = {
        { "add within 9", Make({ Add }, { { 0, 9 } }, { 0, 9 }) },
        { "add carry some", With(Make({ Add }, { { 0, 30 } }, { 0, 40 }), CarrySome) },
        { "subtract borrow none", With(Make({ Sub }, { { 0, 120 } }), BorrowNone) },
        { "uneven ranges", Make({ Add, Mul }, { { 3, 12 }, { 0, 7 } }, { 2, 40 }) },
        { "step 4", With(With(Make({ Add, Sub }, { { 0, 150 } }), Step(4)), CarryNone) },
        { "divide any",
            With(Make({ Div }, { { 0, 100 }, { 0, 12 } }), Remainder(RemainderRule::Any)) },
        { "divide some",
            With(Make({ Div }, { { 0, 100 }, { 0, 12 } }, { 2, 5 }),
                Remainder(RemainderRule::Some)) },
        { "no trivial", With(Make({ Add, Sub, Mul, Div }, { { 0, 15 } }), NoTrivial) },
        { "blanks", With(Make({ Mul, Div }, { { 0, 10 } }), Blank) },
        { "blanks with remainders",
            With(With(Make({ Div }, { { 0, 40 }, { 0, 9 } }), Blank),
                Remainder(RemainderRule::Any)) },
        { "chains of tens", With(Make({ Add, Sub }, { { 0, 100 } }, { 0, 100 }, 3), Step(10)) },
        { "chains", With(Make({ Add, Sub, Mul, Div }, { { 0, 12 } }, { 0, 30 }, 3), CarrySome) },
        { "chains of blanks", With(Make({ Mul, Div, Sub }, { { 0, 8 } }, { 0, 40 }, 3), Blank) },
        { "chains with remainder some",
            With(Make({ Add, Div }, { { 0, 10 } }, { 0, 20 }, 3), Remainder(RemainderRule::Some)) },
        { "decimals of the same places",
            With(With(Make({ Add, Sub, Mul }, { { 1, 150 } }, { 0, 12 }), Decimals({ 1 })),
                CarrySome) },
        { "decimals of different places",
            With(With(Make({ Add, Sub }, { { 0, 300 }, { 5, 60 } }, { 1, 3 }), Decimals({ 2, 1 })),
                BorrowNone) },
        { "decimal quotients",
            With(With(Make({ Div }, { { 1, 999 }, { 1, 120 } }, { 0, 50 }), Decimals({ 2, 1 }, 1)),
                NoTrivial) },
        { "whole decimal quotients",
            With(Make({ Div }, { { 1, 500 } }, { 0, 50 }), Decimals({ 1 }, 0)) },
    };
    for (const SectionCase& c : small)
        EXPECT_EQ(CountDifferentProblems(c.section), ListAllowedProblems(c.section).size())
            << c.name;
}

// A section that allows fewer problems than a sheet needs is refused before anything is
// composed, naming the section and the number it allows.
TEST(ComposeWorksheets, RefusesTooFewProblems)
{
    struct Refusal
    {
        Design design;
        const char* message;
    };
    Section oneToFour = With(Make({ Add }, { { 1, 4 } }), CarrySome);
    oneToFour.heading = "一、口算";
    Section oneToFive = With(Make({ Add }, { { 1, 5 } }), CarrySome); // 5+5 alone carries
    Section smallSum = Make({ Add }, { { 0, 9 } }, { 0, 9 }); // 30 problems
    smallSum.count = 20;
    const std::vector<Refusal> refusals = {
        { { "t", 0, { oneToFour } },
            "Section 1 (一、口算) allows 0 different problems, fewer than the 20 each sheet "
            "needs" },
        { { "t", 0, { smallSum, oneToFive } },
            "Section 2 allows 1 different problem, fewer than the 20 each sheet needs" },
        { { "t", 0, { smallSum, smallSum } },
            "Section 2 allows 30 different problems, fewer than the 20 each sheet needs and "
            "the 20 that Section 1 may take from them" },
        { { "t", 0,
              { With(Make({ Div }, { { 0, 99 }, { 1, 1 } }), Remainder(RemainderRule::Some)) } },
            "Section 1 allows 0 different problems, fewer than the 20 each sheet needs" },
        // 3+101 and 101+3 are one problem: crossed ranges share all their sums.
        { { "t", 0,
              { Counted(Make({ Add }, { { 0, 4 }, { 100, 104 } }), 25),
                  Counted(Make({ Add }, { { 100, 104 }, { 0, 4 } }), 1) } },
            "Section 2 allows 25 different problems, fewer than the 1 each sheet needs and the "
            "25 that Section 1 may take from them" },
        // 0.1 to 0.9 carrying: 25 sums, a+b and b+a once; a whole section shares none of them.
        { { "t", 0,
              { Counted(Make({ Add }, { { 1, 9 } }), 30),
                  Counted(
                      With(With(Make({ Add }, { { 1, 9 } }), Decimals({ 1 })), CarrySome), 30) } },
            "Section 2 allows 25 different problems, fewer than the 30 each sheet needs" },
        { { "t", 0, { With(Make({ Add }, { { 1, 9 } }, { 0, 9 }, 3), Decimals({ 1 })) } },
            "Section 1: decimals are set with 2 terms only" },
    };
    for (const Refusal& refusal : refusals) {
        try {
            ComposeWorksheets(refusal.design, 1, 1);
            ADD_FAILURE() << "accepted: " << refusal.message;
        } catch (const numora::Error& error) {
            EXPECT_STREQ(error.what(), refusal.message);
        }
    }
}

// An operation (in chains, a combination) with fewer different problems than the most its share
// can be is refused before composing, with its count and share, even when the section as a
// whole has enough; so is a share that an earlier section may use up.
TEST(ComposeWorksheets, RefusesAnOperationShortOfItsShare)
{
    struct Refusal
    {
        const char* name;
        Design design;
        Ops operations;
        std::uint64_t available;
        int needed;
        std::uint64_t taken;
        const char* message;
    };
    // 24 sums but 6 differences: 2-0 2-1 2-2 1-0 1-1 0-0.
    const Section fewDifferences = Make({ Add, Sub }, { { 0, 2 }, { 0, 9 } }, { 0, 9 });
    // 26 divisions (4÷2 to 20÷2, 18÷9; no ÷1 or a÷a), and many more products.
    const Section tables
        = Counted(With(Make({ Mul, Div }, { { 2, 20 }, { 2, 9 } }, { 0, 81 }), NoTrivial), 30);
    const std::vector<Refusal> refusals = {
        { "equal shares, the odd one drawn", { "t", 0, { Counted(fewDifferences, 13) } }, { Sub },
            6, 7, 0,
            "Section 1 allows 6 different problems with -, fewer than its share of 7 of the 13 "
            "each sheet needs" },
        { "a mix weighs one operation past its problems",
            { "t", 0, { With(tables, Mix({ { Mul, 1 }, { Div, 9 } })) } }, { Div }, 26, 27, 0,
            "Section 1 allows 26 different problems with ÷, fewer than its share of 27 of the 30 "
            "each sheet needs" },
        { "an earlier section may take the share",
            { "t", 0, { Counted(Make({ Div }, { { 2, 81 }, { 2, 9 } }, { 2, 9 }), 15), tables } },
            { Div }, 26, 15, 15,
            "Section 2 allows 26 different problems with ÷, fewer than its share of 15 of the 30 "
            "each sheet needs and the 15 that Section 1 may take from them" },
        { "a chain's combination",
            { "t", 0,
                { Counted(With(Make({ Add, Mul }, { { 1, 9 } }, { 0, 12 }, 3), NoTrivial), 40) } },
            { Mul, Mul }, 4, 10, 0,
            "Section 1 allows 4 different problems with ××, fewer than its share of 10 of the 40 "
            "each sheet needs" },
    };
    for (const Refusal& refusal : refusals) {
        try {
            ComposeWorksheets(refusal.design, 1, 1);
            ADD_FAILURE() << "accepted: " << refusal.name;
        } catch (const SectionRefusal& error) {
            const SectionRefusal::Facts& facts = error.facts();
            EXPECT_EQ(facts.reason, SectionRefusal::Reason::TooFewProblems) << refusal.name;
            EXPECT_EQ(facts.operations, refusal.operations) << refusal.name;
            EXPECT_EQ(facts.available, refusal.available) << refusal.name;
            EXPECT_EQ(facts.needed, refusal.needed) << refusal.name;
            EXPECT_EQ(facts.taken, refusal.taken) << refusal.name;
            if (*refusal.message) {
                EXPECT_STREQ(error.what(), refusal.message);
            }
        }
    }
}

// A mix shares a section's problems by weight on every sheet, within one of each exact share,
// and in chains by the product of a combination's weights; the checker holds every sheet to it.
TEST(ComposeWorksheets, SharesProblemsByTheMixWeights)
{
    struct MixCase
    {
        const char* name;
        Section section;
        std::map<Ops, std::pair<int, int>> shares; // each group's fewest and most on a sheet
    };
    const std::vector<MixCase> cases = {
        { "two to one",
            With(Counted(Make({ Add, Sub }, { { 0, 20 } }, { 0, 20 }), 20),
                Mix({ { Add, 2 }, { Sub, 1 } })),
            { { { Add }, { 13, 13 } }, { { Sub }, { 7, 7 } } } },
        { "one weighed out of four",
            With(Counted(Make({ Add, Sub, Mul, Div }, { { 2, 9 } }, { 0, 81 }), 10),
                Mix({ { Add, 1 }, { Sub, 1 }, { Mul, 3 }, { Div, 1 } })),
            { { { Add }, { 1, 2 } }, { { Sub }, { 1, 2 } }, { { Mul }, { 5, 5 } },
                { { Div }, { 1, 2 } } } },
        { "chains by products",
            With(Counted(Make({ Add, Sub }, { { 0, 50 } }, { 0, 50 }, 3), 18),
                Mix({ { Add, 2 }, { Sub, 1 } })),
            { { { Add, Add }, { 8, 8 } }, { { Add, Sub }, { 4, 4 } }, { { Sub, Add }, { 4, 4 } },
                { { Sub, Sub }, { 2, 2 } } } },
    };
    for (const MixCase& c : cases) {
        std::map<Ops, std::pair<int, int>> seen;
        for (const ComposedSheet& sheet :
            ComposeWorksheets(Design { "t", 0, { c.section } }, 100, 5)) {
            const auto unfair = ShareViolations(c.section, sheet.sections[0]);
            ASSERT_TRUE(unfair.empty()) << c.name << ": " << unfair.front();
            std::map<Ops, int> counts;
            for (const Problem& problem : sheet.sections[0])
                ++counts[problem.operations];
            for (const auto& [group, expected] : c.shares) {
                auto& [fewest, most] = seen.try_emplace(group, 100, 0).first->second;
                fewest = std::min(fewest, counts[group]);
                most = std::max(most, counts[group]);
            }
        }
        for (const auto& [group, expected] : c.shares)
            EXPECT_EQ(seen[group], expected) << c.name << ", group of " << group.size();
    }
}

// Sections that cannot hold the same problem do not count against each other: neither
// operands nor results in common, or another kind.
TEST(ComposeWorksheets, AcceptsSectionsThatCannotShareAProblem)
{
    const std::vector<SectionCase> second = {
        { "other operands", Counted(Make({ Add }, { { 100, 104 } }), 15) },
        { "other results", Counted(Make({ Add }, { { 0, 9 } }, { 9, 18 }), 30) },
        { "other kind", Counted(With(Make({ Add }, { { 0, 4 } }), Vertical), 15) },
    };
    const Section first = Counted(Make({ Add }, { { 0, 4 } }, { 0, 8 }), 15); // all 15 sums
    for (const SectionCase& c : second) {
        for (const ComposedSheet& sheet :
            ComposeWorksheets({ "t", 0, { first, c.section } }, 5, 1)) {
            std::set<std::string> seen;
            for (const auto& problems : sheet.sections)
                for (const Problem& problem : problems)
                    EXPECT_TRUE(
                        seen.insert(std::to_string(int(problem.kind)) + SameProblemKey(problem))
                            .second)
                        << c.name << ": " << AnswerText(problem);
        }
    }
}

// Designs the engine cannot read as rules are refused with the field named.
TEST(ComposeWorksheets, RefusesMalformedSections)
{
    const std::vector<std::pair<Section, std::string>> malformed = {
        { With(Make({ Add }, { { 0, 9 } }), [](Section& s) { s.terms = 5; }), "terms" },
        { Make({}, { { 0, 9 } }), "operations" },
        { Make({ Add }, { { 0, 9 }, { 0, 9 }, { 0, 9 } }), "operands" },
        { Make({ Add }, { { 5, 4 } }), "operands" },
        { Make({ Add }, { { 0, 10000 } }), "operands" },
        { With(Make({ Add }, { { 0, 9 } }), Step(0)), "step" },
        { Make({ Add }, { { 0, 9 } }, { -1, 9 }), "result" },
        { With(Make({ Add }, { { 0, 9 } }), [](Section& s) { s.count = 101; }), "count" },
        { With(Make({ Add, Sub }, { { 0, 9 } }), Mix({ { Add, 2 } })), "leaves out -" },
        { With(Make({ Add }, { { 0, 9 } }), Mix({ { Add, 2 }, { Mul, 1 } })),
            "mix weighs ×, which is not among its operations" },
        { With(Make({ Add }, { { 0, 9 } }), Mix({ { Add, 2 }, { Add, 1 } })),
            "mix weighs + twice" },
        { With(Make({ Add }, { { 0, 9 } }), Mix({ { Add, 0 } })), "mix weights" },
        { With(Make({ Add }, { { 0, 9 } }), Mix({ { Add, 101 } })), "mix weights" },
    };
    for (const auto& [section, field] : malformed) {
        try {
            ComposeWorksheets(Design { "t", 0, { section } }, 1, 1);
            ADD_FAILURE() << "accepted a bad " << field;
        } catch (const numora::Error& error) {
            EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
        }
    }
}

// In a section whose problems can be listed, every allowed problem is drawn, and within its
// operation's half of the draws all equally often: a chi-square test with a fixed seed, so the
// outcome never changes.
TEST(ComposeWorksheets, DrawsEveryAllowedProblemEquallyOften)
{
    Section section = Make({ Add, Mul }, { { 0, 4 }, { 0, 6 } }, { 0, 9 });
    section.count = 1;
    const std::vector<Problem> allowed = ListAllowedProblems(section);
    std::map<Operation, int> ofOperation;
    for (const Problem& problem : allowed)
        ++ofOperation[problem.operations.front()];
    const int sheets = static_cast<int>(allowed.size()) * 400;
    std::map<std::string, int> drawn;
    for (const ComposedSheet& sheet : ComposeWorksheets(Design { "t", 0, { section } }, sheets, 7))
        ++drawn[SameProblemKey(sheet.sections[0][0])];

    ASSERT_EQ(drawn.size(), allowed.size());
    double chiSquare = 0;
    for (const Problem& problem : allowed) {
        const double expected = sheets / 2.0 / ofOperation[problem.operations.front()];
        const double difference = drawn[SameProblemKey(problem)] - expected;
        chiSquare += difference * difference / expected;
    }
    // The 0.1 % point of chi-square for the degrees of freedom here (about 50) is below 90.
    const double degrees = static_cast<double>(allowed.size() - 2);
    EXPECT_LT(chiSquare, degrees + 5 * std::sqrt(2 * degrees)) << allowed.size() << " problems";
}

// A sheet never holds the same problem twice, even across sections of the same kind.
TEST(ComposeWorksheets, KeepsSectionsOfOneSheetApart)
{
    Section sums = Make({ Add }, { { 0, 9 } }, { 0, 9 }); // 30 problems
    sums.count = 15;
    for (const ComposedSheet& sheet :
        ComposeWorksheets(Design { "t", 0, { sums, sums } }, 200, 3)) {
        std::set<std::string> seen;
        for (const auto& problems : sheet.sections) {
            for (const Problem& problem : problems)
                ASSERT_TRUE(seen.insert(SameProblemKey(problem)).second) << AnswerText(problem);
        }
    }
}

// The same design and seed give the same sheets; another seed gives others.
TEST(ComposeWorksheets, SameSeedSameSheets)
{
    Design design { "t", 0,
        { Make({ Add, Sub }, { { 0, 100 } }), With(Make({ Mul, Div }, { { 1, 9 } }), Blank),
            Make({ Add, Sub, Mul }, { { 0, 9999 } }, { 0, 9999 }, 3) } };
    const auto text = [](const std::vector<ComposedSheet>& sheets) {
        std::string all;
        for (const auto& sheet : sheets)
            for (const auto& section : sheet.sections)
                for (const auto& problem : section)
                    all += AnswerText(problem) + " ";
        return all;
    };
    const std::string first = text(ComposeWorksheets(design, 3, 42));
    EXPECT_EQ(text(ComposeWorksheets(design, 3, 42)), first);
    EXPECT_NE(text(ComposeWorksheets(design, 3, 43)), first);
}

// The draws are fully specified (no standard-library distribution), so a seed gives these
// problems with every compiler and on every platform the tests run on.
TEST(ComposeWorksheets, GivesTheSameSheetsEverywhere)
{
    Section sums = With(Make({ Add, Sub }, { { 0, 100 } }), CarrySome);
    sums.count = 4;
    Section blanks = With(Make({ Mul, Div }, { { 1, 9 } }), Blank);
    blanks.count = 3;
    Section chains = Make({ Add, Sub, Mul, Div }, { { 1, 50 }, { 1, 9 }, { 1, 9 } }, { 0, 100 }, 3);
    chains.count = 3;
    Section remainders
        = With(Make({ Div }, { { 0, 99 }, { 2, 9 } }), Remainder(RemainderRule::Some));
    remainders.count = 2;
    std::string text;
    const auto sheets
        = ComposeWorksheets(Design { "t", 0, { sums, blanks, chains, remainders } }, 1, 2026);
    for (const auto& section : sheets[0].sections)
        for (const auto& problem : section)
            text += AnswerText(problem) + " ";
    EXPECT_EQ(text,
        "45-21=24 64+81=145 64-5=59 82+48=130 5÷（1）=5 （4）×5=20 9×（5）=45 8+6-1=13 "
        "3×5÷5=3 10+3÷3=11 93÷7=13……2 66÷7=9……3 ");
}

// Problems as printed and as on the answer page.
TEST(ProblemText, WritesSignsBlanksAndRemainders)
{
    struct Written
    {
        Problem problem;
        const char* sheet;
        const char* answers;
    };
    const std::vector<Written> table = {
        { { ProblemKind::Result, { 12, 5 }, { Add }, 17, 0, -1 }, "12+5=", "12+5=17" },
        { { ProblemKind::Blank, { 3, 4 }, { Add }, 7, 0, 1 }, "3+（ ）=7", "3+（4）=7" },
        { { ProblemKind::Blank, { 3, 4 }, { Add }, 7, 0, 0 }, "（ ）+4=7", "（3）+4=7" },
        { { ProblemKind::Result, { 29, 4 }, { Div }, 7, 1, -1 }, "29÷4=", "29÷4=7……1" },
        { { ProblemKind::Blank, { 29, 4 }, { Div }, 7, 1, 0 }, "（ ）÷4=7……1", "（29）÷4=7……1" },
        { { ProblemKind::Vertical, { 3, 4, 2 }, { Mul, Div }, 6, 0, -1 }, "3×4÷2=", "3×4÷2=6" },
        { { ProblemKind::Result, { 20, 3, 4 }, { Sub, Mul }, 8, 0, -1 }, "20-3×4=", "20-3×4=8" },
    };
    for (const Written& written : table) {
        EXPECT_EQ(ProblemText(written.problem), written.sheet);
        EXPECT_EQ(AnswerText(written.problem), written.answers);
    }
}

// Should counting and drawing ever disagree, the engine stops with a fault that says what
// disagreed, instead of reading a step or a blank that is not there.
TEST(EngineFault, NamesWhatCountingAndDrawingDisagreeOn)
{
    WorksheetRandom random(1);
    StepRules noBorrow;
    noBorrow.operation = Sub;
    noBorrow.borrow = ColumnRule::None;
    Problem zeroTimesZero { ProblemKind::Blank, { 0, 0 }, { Mul }, 0, 0, -1 };
    const PairSpace sums(Make({ Add }, { { 0, 2 } }, { 0, 9 })); // 0+0 0+1 0+2 1+1 1+2 2+2
    ASSERT_EQ(sums.size(), 6u);
    const std::vector<std::pair<std::function<void()>, std::string>> faults = {
        { [&] { AllowedStep(noBorrow, 12, 5); }, "12-5= was counted as allowed but breaks a rule" },
        { [&] { ChooseBlank(zeroTimesZero, random); },
            "0×0=0 was counted but has no blank with one answer" },
        { [&] { sums.problemAt(6, random); }, "problem 6 of 6" },
    };
    for (const auto& [fault, what] : faults) {
        try {
            fault();
            ADD_FAILURE() << "no fault: " << what;
        } catch (const EngineFault& error) {
            EXPECT_EQ(std::string(error.what()),
                "The worksheet engine's counting and drawing disagree: " + what);
        }
    }
}

} // namespace
