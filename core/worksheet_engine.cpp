// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_engine.h"

#include "core/error.h"
#include "core/fraction_space.h"
#include "core/worksheet_bracket_space.h"
#include "core/worksheet_chain_space.h"
#include "core/worksheet_compare_space.h"
#include "core/worksheet_decimal_space.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_pair_space.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"
#include "core/worksheet_refusal.h"
#include "core/worksheet_shares.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace numora::worksheet {

namespace {

using limits::LargestCount;
using limits::LargestOperand;

// Attempts at a chain too wide to list, for each chain a sheet needs.
constexpr int ChainAttempts = 256;

SectionRefusal::Facts RefusalFacts(SectionRefusal::Reason reason, std::size_t index,
    const Section& section, std::uint64_t available)
{
    SectionRefusal::Facts facts;
    facts.reason = reason;
    facts.section = index;
    facts.heading = section.heading;
    facts.available = available;
    facts.needed = section.count;
    return facts;
}

void CheckRange(const Range& range, const std::string& where, const char* field)
{
    if (range.min < 0 || range.max > LargestOperand || range.min > range.max)
        throw Error(where + ": " + field + " must be whole numbers from 0 to "
            + std::to_string(LargestOperand) + ", the smaller first");
}

bool Allows(const Section& section, Operation operation)
{
    return std::find(section.operations.begin(), section.operations.end(), operation)
        != section.operations.end();
}

void CheckMix(const Section& section, const std::string& where)
{
    if (section.mix.empty())
        return;
    std::vector<Operation> weighed;
    for (const OperationWeight& entry : section.mix) {
        const std::string sign = OperationSymbol(entry.operation);
        if (!Allows(section, entry.operation))
            throw Error(where + ": mix weighs " + sign + ", which is not among its operations");
        if (std::find(weighed.begin(), weighed.end(), entry.operation) != weighed.end())
            throw Error(where + ": mix weighs " + sign + " twice");
        if (entry.weight < 1 || entry.weight > limits::LargestWeight)
            throw Error(where + ": mix weights must be whole numbers from 1 to "
                + std::to_string(limits::LargestWeight));
        weighed.push_back(entry.operation);
    }
    for (Operation operation : section.operations) {
        if (std::find(weighed.begin(), weighed.end(), operation) == weighed.end())
            throw Error(where + ": mix must weigh each of the operations, and leaves out "
                + OperationSymbol(operation));
    }
}

// Decimal operands: their places, and the fields that go with them.
void CheckDecimals(const Section& section, const std::string& where)
{
    if (section.decimals.empty())
        return;
    if (section.terms != 2)
        throw Error(where + ": decimals are set with 2 terms only");
    if (section.decimals.size() != 1 && section.decimals.size() != std::size_t(section.terms))
        throw Error(where + ": decimals must give one number of places, or one for each of the "
            + std::to_string(section.terms) + " operands");
    for (int places : section.decimals) {
        if (places < limits::SmallestDecimalPlaces || places > limits::LargestDecimalPlaces)
            throw Error(where + ": decimals must be from "
                + std::to_string(limits::SmallestDecimalPlaces) + " to "
                + std::to_string(limits::LargestDecimalPlaces) + " places");
    }
    if (section.quotientPlaces < 0 || section.quotientPlaces > limits::LargestQuotientPlaces)
        throw Error(where + ": quotient_places must be from 0 to "
            + std::to_string(limits::LargestQuotientPlaces));
    if (section.step != 1)
        throw Error(where + ": step is for whole numbers, not decimals");
    if (section.remainder != RemainderRule::None)
        throw Error(where + ": a division of decimals has no remainder");
    for (std::size_t i = 0; i < section.operands.size(); ++i) {
        const int places
            = section.decimals.size() == 1 ? section.decimals.front() : section.decimals[i];
        const Range& range = section.operands[i];
        if (range.min < 0 || range.max > limits::LargestDecimalUnits(places)
            || range.min > range.max)
            throw Error(where + ": operands must be decimals from 0 to "
                + ExactNumber::Decimal(limits::LargestDecimalUnits(places), places).text()
                + ", the smaller first");
    }
}

void CheckFractions(const Section& section, const std::string& where)
{
    const Range& denominators = section.fractions.denominators;
    if (section.kind == ProblemKind::Vertical)
        throw Error(where + ": fractions are written across, not as vertical problems");
    if (section.terms != 2)
        throw Error(where + ": fractions take terms 2");
    if (denominators.min < limits::SmallestDenominator
        || denominators.max > limits::LargestDenominator || denominators.min > denominators.max)
        throw Error(where + ": denominators must be whole numbers from "
            + std::to_string(limits::SmallestDenominator) + " to "
            + std::to_string(limits::LargestDenominator) + ", the smaller first");
    if (section.fractions.wholeOperands
        && section.operands.front().max > limits::LargestWholeAmongFractions)
        throw Error(where + ": operands must be whole numbers from 0 to "
            + std::to_string(limits::LargestWholeAmongFractions)
            + " when fractions have whole operands");
}

// A comparison of decimals or fractions: one of the two, its problems beside a number.
void CheckComparedNumbers(const Section& section, const std::string& where)
{
    const bool decimals = !section.decimals.empty();
    if (!decimals && !section.fractions.enabled)
        return;
    if (decimals && section.fractions.enabled)
        throw Error(where + ": a comparison sets decimals or fractions, not both");
    if (section.sides == CompareSides::ProblemProblem)
        throw Error(where
            + ": problems of decimals or fractions are compared with a number, not "
              "with another problem");
    if (section.fractions.enabled && section.fractions.wholeOperands
        && section.sides == CompareSides::NumberNumber)
        throw Error(where + ": two numbers compared are both fractions, without whole operands");
}

void CheckSection(const Section& section, const std::string& where)
{
    if (section.terms < 2 || section.terms > 4)
        throw Error(where + ": terms must be 2, 3 or 4");
    if (section.terms == 2 && section.brackets != BracketRule::None)
        throw Error(where + ": brackets need 3 or 4 terms");
    // 约分 and 通分 take no operations.
    const bool operated
        = section.kind != ProblemKind::Reduce && section.kind != ProblemKind::CommonDenominator;
    if (operated && section.operations.empty())
        throw Error(where + ": operations must name at least one operation");
    if (section.operands.size() != 1 && section.operands.size() != std::size_t(section.terms))
        throw Error(where + ": operands must give one range, or one for each of the "
            + std::to_string(section.terms) + " operands");
    if (section.decimals.empty()) {
        for (const Range& range : section.operands)
            CheckRange(range, where, "operands");
    }
    CheckDecimals(section, where);
    if (section.step < 1 || section.step > LargestOperand)
        throw Error(
            where + ": step must be a whole number from 1 to " + std::to_string(LargestOperand));
    if (section.result.min < 0 || section.result.max < section.result.min
        || section.result.max > limits::LargestResult)
        throw Error(where + ": result must be whole numbers from 0 to "
            + std::to_string(limits::LargestResult) + ", the smaller first");
    if (section.count < limits::SmallestCount || section.count > LargestCount)
        throw Error(where + ": count must be from " + std::to_string(limits::SmallestCount) + " to "
            + std::to_string(LargestCount));
    CheckMix(section, where);
    if (section.kind == ProblemKind::Compare && section.sides != CompareSides::NumberNumber
        && section.terms != 2)
        throw Error(where + ": the problems compared have 2 terms");
    if (UsesFractions(section))
        CheckFractions(section, where);
    if (section.kind == ProblemKind::Compare)
        CheckComparedNumbers(section, where);
}

std::uint64_t WeightOf(const Section& section, Operation operation)
{
    for (const OperationWeight& entry : section.mix) {
        if (entry.operation == operation)
            return std::uint64_t(entry.weight);
    }
    return 1;
}

// One section's problems, numbered or built step by step, in groups that share a sheet by
// weight: one for each operation of two terms, one for each combination in chains.
struct SectionSpace
{
    std::unique_ptr<PairSpace> pairs;
    std::unique_ptr<ChainSpace> chains;
    std::unique_ptr<BracketSpace> brackets;
    std::unique_ptr<DecimalSpace> decimals;
    std::unique_ptr<FractionSpace> fractions;
    /// Each group's operations (one, or two as a chain writes them), its weight, and its
    /// number in the space.
    std::vector<std::vector<Operation>> groups;
    std::vector<std::uint64_t> weights;
    std::vector<std::size_t> spaceGroups;

    explicit SectionSpace(const Section& section)
    {
        std::vector<std::vector<Operation>> all;
        if (section.terms == 4 || section.brackets != BracketRule::None) {
            // Its groups are its own: it leaves out what it cannot take and splits by weight.
            brackets = std::make_unique<BracketSpace>(section);
            for (std::size_t g = 0; g < brackets->groups().size(); ++g) {
                groups.push_back(brackets->groups()[g].operations);
                weights.push_back(1);
                spaceGroups.push_back(g);
            }
            return;
        }
        if (!section.decimals.empty()) {
            decimals = std::make_unique<DecimalSpace>(section);
            for (Operation operation : decimals->operations())
                all.push_back({ operation });
        } else if (UsesFractions(section)) {
            fractions = std::make_unique<FractionSpace>(section);
            all = fractions->groups();
        } else if (section.terms == 2) {
            pairs = std::make_unique<PairSpace>(section);
            for (Operation operation : pairs->operations())
                all.push_back({ operation });
        } else {
            chains = std::make_unique<ChainSpace>(section);
            all = chains->combinations();
        }
        for (std::size_t g = 0; g < all.size(); ++g) {
            // A combination no chain can take is not one the section allows; an operation of
            // two terms without problems is refused with its count instead.
            if (chains && chains->isExact() && chains->groupBegin(g) == chains->groupEnd(g))
                continue;
            std::uint64_t weight = 1;
            for (Operation operation : all[g])
                weight *= WeightOf(section, operation);
            groups.push_back(all[g]);
            weights.push_back(weight);
            spaceGroups.push_back(g);
        }
        if (groups.empty()) {
            // An exact chain space without chains: one group of none, refused as too few.
            groups.push_back(all.empty() ? std::vector<Operation> {} : all.front());
            weights.push_back(1);
            spaceGroups.push_back(all.empty() ? std::size_t(-1) : 0);
        }
    }
    bool isExact() const
    {
        return pairs || decimals || fractions || (chains && chains->isExact())
            || (brackets && brackets->isExact());
    }
    std::uint64_t size() const
    {
        return pairs    ? pairs->size()
            : decimals  ? decimals->size()
            : fractions ? fractions->size()
            : chains    ? chains->size()
                        : brackets->size();
    }
    std::vector<int> split(int count, WorksheetRandom& random) const
    {
        return brackets ? brackets->split(count, random) : SplitByWeight(weights, count, random);
    }
    std::vector<int> largestShares(int count) const
    {
        return brackets ? brackets->largestShares(count) : LargestShares(weights, count);
    }
    /// Whether a group's problems have brackets (none for spaces without them).
    std::optional<bool> bracketed(std::size_t group) const
    {
        if (!brackets)
            return std::nullopt;
        return brackets->groups()[spaceGroups[group]].bracketed;
    }
    std::uint64_t groupBegin(std::size_t group) const
    {
        const std::size_t g = spaceGroups[group];
        if (g == std::size_t(-1))
            return 0;
        return pairs    ? pairs->groupBegin(g)
            : decimals  ? decimals->groupBegin(g)
            : fractions ? fractions->groupBegin(g)
            : chains    ? chains->groupBegin(g)
                        : brackets->groupBegin(g);
    }
    std::uint64_t groupEnd(std::size_t group) const
    {
        const std::size_t g = spaceGroups[group];
        if (g == std::size_t(-1))
            return 0;
        return pairs    ? pairs->groupEnd(g)
            : decimals  ? decimals->groupEnd(g)
            : fractions ? fractions->groupEnd(g)
            : chains    ? chains->groupEnd(g)
                        : brackets->groupEnd(g);
    }
    std::uint64_t groupSize(std::size_t group) const { return groupEnd(group) - groupBegin(group); }
    Problem problemAt(std::uint64_t index, WorksheetRandom& random) const
    {
        if (brackets)
            return brackets->problemAt(index);
        if (fractions)
            return fractions->problemAt(index, random);
        return pairs   ? pairs->problemAt(index, random)
            : decimals ? decimals->problemAt(index, random)
                       : chains->problemAt(index, random);
    }
    std::optional<Problem> tryDraw(std::size_t group, WorksheetRandom& random) const
    {
        if (spaceGroups[group] == std::size_t(-1))
            return std::nullopt;
        if (brackets)
            return brackets->tryDraw(spaceGroups[group], random);
        return chains->tryDraw(spaceGroups[group], random);
    }
};

// "×", or a chain's combination as written: "+×".
std::string Signs(const std::vector<Operation>& operations)
{
    std::string signs;
    for (Operation operation : operations)
        signs += OperationSymbol(operation);
    return signs;
}

// " with brackets" or " without" for a group of a section with brackets.
std::string WithBrackets(std::optional<bool> bracketed)
{
    if (!bracketed)
        return {};
    return *bracketed ? " with brackets" : " without brackets";
}

// What makes two problems the same on one sheet: kind, signs and operands, a+b and b+a alike.
std::vector<std::int64_t> SameProblemKey(const Problem& problem)
{
    std::vector<std::int64_t> key { static_cast<std::int64_t>(problem.kind) };
    for (Operation operation : problem.operations)
        key.push_back(static_cast<std::int64_t>(operation));
    std::vector<ExactNumber> operands = problem.operands;
    // 约分 and 通分 have no operations; 通分's pair is the same either way round.
    const bool eitherWay = problem.operations.empty()
        ? problem.kind == ProblemKind::CommonDenominator
        : problem.operations.front() == Operation::Add
            || problem.operations.front() == Operation::Multiply;
    if (operands.size() == 2 && eitherWay)
        std::sort(operands.begin(), operands.end());
    for (const ExactNumber& operand : operands) {
        key.push_back(operand.numerator());
        key.push_back(operand.denominator());
    }
    for (const Bracket& bracket : problem.brackets)
        key.insert(key.end(), { -1, bracket.first, bracket.last });
    // 2/4+1/4 is not 1/2+1/4.
    if (problem.writtenDenominator != 0)
        key.push_back(problem.writtenDenominator);
    return key;
}

Range OperandRange(const Section& section, std::size_t position)
{
    return section.operands.size() == 1 ? section.operands.front() : section.operands[position];
}

bool Meet(const Range& a, const Range& b)
{
    return std::max(a.min, b.min) <= std::min(a.max, b.max);
}

// Whether operands of `a` and `b` have the same places, position by position (whole numbers
// none): a decimal is never a whole number, nor 2.5 the same as 2.50.
bool SamePlaces(const Section& a, const Section& b)
{
    for (int i = 0; i < a.terms; ++i) {
        const auto places = [i](const Section& s) {
            return s.decimals.empty()    ? 0
                : s.decimals.size() == 1 ? s.decimals.front()
                                         : s.decimals[std::size_t(i)];
        };
        if (places(a) != places(b))
            return false;
    }
    return true;
}

bool Commutative(Operation operation)
{
    return operation == Operation::Add || operation == Operation::Multiply;
}

// Whether operands from the ranges of `a` can also be written in `b`, position by position, or
// crossed for + and × (a+b and b+a being the same problem).
bool OperandsCanMeet(const Section& a, const Section& b, Operation operation)
{
    bool inOrder = true;
    for (int i = 0; i < a.terms; ++i)
        inOrder = inOrder && Meet(OperandRange(a, std::size_t(i)), OperandRange(b, std::size_t(i)));
    return inOrder
        || (a.terms == 2 && Commutative(operation) && Meet(OperandRange(a, 0), OperandRange(b, 1))
            && Meet(OperandRange(a, 1), OperandRange(b, 0)));
}

// Sections that can hold the same problem: the same kind and terms, results that can be the
// same, and an operation of both with operands both ranges allow.
// Sections of fractions never hold the same problems as sections of whole numbers, nor 同分母
// ones (written over one denominator) as 异分母 ones.
bool FractionsApart(const Section& a, const Section& b)
{
    return UsesFractions(a) != UsesFractions(b)
        || (UsesFractions(a) && a.fractions.sameDenominator != b.fractions.sameDenominator);
}

bool CanOverlap(const Section& a, const Section& b)
{
    if (FractionsApart(a, b))
        return false;
    if (a.kind != b.kind || a.terms != b.terms || !Meet(a.result, b.result) || !SamePlaces(a, b))
        return false;
    return std::any_of(a.operations.begin(), a.operations.end(), [&](Operation operation) {
        return Allows(b, operation) && OperandsCanMeet(a, b, operation);
    });
}

// Whether `section` may draw the listed `problem`, as far as its kind, signs and ranges tell.
bool MayDraw(const Section& section, const Problem& problem)
{
    if (UsesFractions(section))
        return false; // a listed problem is of whole numbers
    const Operation operation = problem.operations.front();
    if (problem.kind != section.kind || int(problem.operands.size()) != section.terms
        || !Allows(section, operation) || !section.decimals.empty())
        return false;
    // A quotient written as a decimal is not the drawn one's: its result range cannot tell.
    if (problem.writtenAnswer.empty()
        && (!problem.answer.isWhole() || !Contains(section.result, problem.answer.whole())))
        return false;
    // A listed problem's operands are whole numbers, as ListedProblem reads them.
    const auto within = [&](std::int64_t first, std::int64_t second) {
        return Contains(OperandRange(section, 0), first)
            && Contains(OperandRange(section, 1), second);
    };
    const std::int64_t first = problem.operands[0].whole();
    const std::int64_t second = problem.operands[1].whole();
    return within(first, second) || (Commutative(operation) && within(second, first));
}

// How many of `later`'s problems `earlier` may put on a sheet first: all of its own when the two
// can overlap; of a listed section, its listed problems that `later` could draw too.
std::uint64_t MayTake(
    const Section& earlier, const std::vector<Problem>& listed, const Section& later)
{
    if (earlier.listed.empty())
        return CanOverlap(earlier, later) ? std::uint64_t(earlier.count) : 0;
    return std::uint64_t(std::count_if(listed.begin(), listed.end(),
        [&later](const Problem& problem) { return MayDraw(later, problem); }));
}

// How many problems of `later`'s group `operations` the earlier section `earlier` may put on a
// sheet first: its largest share of that group when the two can overlap; of a listed section,
// its listed problems of that operation that `later` could draw too.
std::uint64_t MayTakeOf(const Section& earlier, const std::optional<SectionSpace>& earlierSpace,
    const std::vector<Problem>& listed, const Section& later,
    const std::vector<Operation>& operations)
{
    if (!earlierSpace) {
        return std::uint64_t(
            std::count_if(listed.begin(), listed.end(), [&](const Problem& problem) {
                return problem.operations == operations && MayDraw(later, problem);
            }));
    }
    if (FractionsApart(earlier, later) || earlier.kind != later.kind || earlier.terms != later.terms
        || !Meet(earlier.result, later.result) || operations.empty() || !SamePlaces(earlier, later)
        || !OperandsCanMeet(earlier, later, operations.front()))
        return 0;
    const auto& groups = earlierSpace->groups;
    const auto group = std::find(groups.begin(), groups.end(), operations);
    if (group == groups.end())
        return 0;
    return std::uint64_t(
        earlierSpace->largestShares(earlier.count)[std::size_t(group - groups.begin())]);
}

// The problems of a listed section, read once for every sheet.
std::vector<Problem> ListedProblems(
    const Section& section, std::size_t index, const std::string& name)
{
    if (section.listed.size() > std::size_t(LargestCount)) {
        SectionRefusal::Facts facts
            = RefusalFacts(SectionRefusal::Reason::TooManyListed, index, section, LargestCount);
        facts.needed = int(section.listed.size());
        throw SectionRefusal(name + ": lists " + std::to_string(section.listed.size())
                + " problems, more than the " + std::to_string(LargestCount) + " a sheet holds",
            facts);
    }
    std::vector<Problem> problems;
    for (const std::string& text : section.listed) {
        try {
            problems.push_back(ListedProblem(text));
        } catch (const Error& mistake) {
            throw Error(name + ": " + mistake.what());
        }
    }
    return problems;
}

// Leaves each place open equally often, within one, as far as the problems allow: the problems
// with the fewest fillable places choose first, each the place still owed the most, ties drawn.
void ChooseBlanks(std::vector<Problem>& problems, WorksheetRandom& random)
{
    if (problems.empty())
        return;
    const std::size_t places = problems.front().operands.size();
    std::vector<int> owed
        = SplitByWeight(std::vector<std::uint64_t>(places, 1), int(problems.size()), random);
    std::vector<std::vector<int>> fillable;
    for (const Problem& problem : problems)
        fillable.push_back(FillableBlanks(problem));
    std::vector<std::size_t> order(problems.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return fillable[a].size() < fillable[b].size(); });
    for (std::size_t i : order) {
        std::vector<int> most;
        for (int place : fillable[i]) {
            if (!most.empty() && owed[std::size_t(place)] > owed[std::size_t(most.front())])
                most.clear();
            if (most.empty() || owed[std::size_t(place)] == owed[std::size_t(most.front())])
                most.push_back(place);
        }
        const int place = most[random.below(most.size())];
        --owed[std::size_t(place)];
        problems[i].blank = place;
    }
}

std::vector<Problem> ComposeSection(const Section& section, std::size_t index,
    const std::string& name, const SectionSpace& space,
    std::set<std::vector<std::int64_t>>& onSheet, WorksheetRandom& random)
{
    const std::vector<int> shares = space.split(section.count, random);
    std::vector<Problem> problems;
    for (std::size_t g = 0; g < shares.size(); ++g) {
        const int share = shares[g];
        int drawn = 0;
        if (space.isExact()) {
            // Drawing without replacement: each draw is uniform over the group's problems not
            // yet drawn. A problem another section already put on the sheet uses up its number;
            // the checks before composing leave enough numbers for that.
            const std::uint64_t size = space.groupSize(g);
            std::vector<std::uint64_t> used;
            while (drawn < share && used.size() < size) {
                const std::uint64_t number
                    = space.groupBegin(g) + TakeUnused(used, random.below(size - used.size()));
                Problem problem = space.problemAt(number, random);
                if (onSheet.insert(SameProblemKey(problem)).second) {
                    problems.push_back(std::move(problem));
                    ++drawn;
                }
            }
        } else {
            for (int attempt = 0; attempt < share * ChainAttempts && drawn < share; ++attempt) {
                std::optional<Problem> problem = space.tryDraw(g, random);
                if (problem && onSheet.insert(SameProblemKey(*problem)).second) {
                    problems.push_back(std::move(*problem));
                    ++drawn;
                }
            }
        }
        if (drawn < share) {
            SectionRefusal::Facts facts
                = RefusalFacts(SectionRefusal::Reason::FoundTooFew, index, section, drawn);
            facts.needed = share;
            facts.operations = space.groups[g];
            facts.bracketed = space.bracketed(g);
            throw SectionRefusal(name + ": found only " + std::to_string(drawn)
                    + " different problems with " + Signs(space.groups[g])
                    + WithBrackets(space.bracketed(g)) + " for its share of "
                    + std::to_string(share) + " of the " + std::to_string(section.count)
                    + " each sheet needs",
                facts);
        }
    }
    // The groups were drawn one after another: mix them on the sheet.
    for (std::size_t i = problems.size(); i > 1; --i)
        std::swap(problems[i - 1], problems[random.below(i)]);
    if (section.kind == ProblemKind::Blank)
        ChooseBlanks(problems, random);
    return problems;
}

// Refuses section `i` when one of its groups allows fewer different problems than the largest
// share it may get, and what the earlier sections may take of it.
void CheckShares(const Design& design, std::size_t i, const std::vector<std::string>& names,
    const std::vector<std::optional<SectionSpace>>& spaces,
    const std::vector<std::vector<Problem>>& listed)
{
    const Section& section = design.sections[i];
    const SectionSpace& space = *spaces[i];
    const std::vector<int> largest = space.largestShares(section.count);
    for (std::size_t g = 0; g < space.groups.size(); ++g) {
        const std::uint64_t allowed = space.groupSize(g);
        const std::string signs = Signs(space.groups[g]) + WithBrackets(space.bracketed(g));
        SectionRefusal::Facts facts
            = RefusalFacts(SectionRefusal::Reason::TooFewProblems, i, section, allowed);
        facts.needed = largest[g];
        facts.operations = space.groups[g];
        facts.bracketed = space.bracketed(g);
        std::string with;
        for (std::size_t j = 0; j < i; ++j) {
            if (const std::uint64_t taken
                = MayTakeOf(design.sections[j], spaces[j], listed[j], section, space.groups[g])) {
                facts.taken += taken;
                with += (with.empty() ? "" : ", ") + names[j];
                facts.takers.push_back(j);
            }
        }
        if (allowed >= std::uint64_t(largest[g]) + facts.taken)
            continue;
        std::string message = names[i] + " allows " + std::to_string(allowed) + " different problem"
            + (allowed == 1 ? "" : "s") + " with " + signs + ", fewer than its share of "
            + std::to_string(largest[g]) + " of the " + std::to_string(section.count)
            + " each sheet needs";
        if (facts.taken > 0)
            message += " and the " + std::to_string(facts.taken) + " that " + with
                + " may take from them";
        throw SectionRefusal(message, facts);
    }
}

} // namespace

std::uint64_t CountDifferentProblems(const Section& section)
{
    CheckSection(section, "Section");
    if (section.kind == ProblemKind::Compare)
        return CompareSpace(section).size();
    return SectionSpace(section).size();
}

std::vector<ComposedSheet> ComposeWorksheets(const Design& design, int sheets, std::uint64_t seed)
{
    if (sheets < 1)
        throw Error("The number of sheets must be at least 1");
    if (design.columns < 0 || design.columns > limits::LargestColumns)
        throw Error("columns must be from 1 to " + std::to_string(limits::LargestColumns));
    if (design.sections.empty())
        throw Error("The design has no sections");
    std::vector<std::string> names;
    // A listed section has its problems and no space to draw from; a drawn one the reverse.
    std::vector<std::optional<SectionSpace>> spaces;
    std::vector<std::vector<Problem>> listed;
    // A comparison section has a space of its own, and no SectionSpace either.
    std::vector<std::shared_ptr<const CompareSpace>> compares(design.sections.size());
    for (std::size_t i = 0; i < design.sections.size(); ++i) {
        const Section& section = design.sections[i];
        names.push_back(SectionName(i, section.heading));
        if (!section.listed.empty()) {
            listed.push_back(ListedProblems(section, i, names.back()));
            spaces.emplace_back();
            continue;
        }
        listed.emplace_back();
        CheckSection(section, names.back());
        if (section.kind == ProblemKind::Compare) {
            compares[i] = std::make_shared<const CompareSpace>(section);
            spaces.emplace_back();
            continue;
        }
        spaces.emplace_back(section);
    }
    for (std::size_t i = 0; i < design.sections.size(); ++i) {
        const Section& section = design.sections[i];
        if (compares[i])
            compares[i]->check(i, names[i]);
        if (!spaces[i] || !spaces[i]->isExact())
            continue; // listed, or a chain section too wide to count: its bounded draws will tell
        const std::uint64_t allowed = spaces[i]->size();
        const std::string allows = " allows " + std::to_string(allowed) + " different problem"
            + (allowed == 1 ? "" : "s");
        SectionRefusal::Facts facts
            = RefusalFacts(SectionRefusal::Reason::TooFewProblems, i, section, allowed);
        if (allowed < std::uint64_t(section.count))
            throw SectionRefusal(names[i] + allows + ", fewer than the "
                    + std::to_string(section.count) + " each sheet needs",
                facts);
        // Earlier sections of the same kind may take some of this one's problems first.
        std::uint64_t shared = 0;
        std::string with;
        for (std::size_t j = 0; j < i; ++j) {
            if (const std::uint64_t taken = MayTake(design.sections[j], listed[j], section)) {
                shared += taken;
                with += (with.empty() ? "" : ", ") + names[j];
                facts.takers.push_back(j);
            }
        }
        facts.taken = shared;
        if (allowed < std::uint64_t(section.count) + shared)
            throw SectionRefusal(names[i] + allows + ", fewer than the "
                    + std::to_string(section.count) + " each sheet needs and the "
                    + std::to_string(shared) + " that " + with + " may take from them",
                facts);
        CheckShares(design, i, names, spaces, listed);
    }

    WorksheetRandom random(seed);
    std::vector<ComposedSheet> composed(static_cast<std::size_t>(sheets));
    for (ComposedSheet& sheet : composed) {
        std::set<std::vector<std::int64_t>> onSheet;
        for (std::size_t i = 0; i < design.sections.size(); ++i) {
            if (compares[i]) {
                sheet.sections.push_back(compares[i]->compose(i, names[i], onSheet, random));
                continue;
            }
            if (!spaces[i]) {
                // Drawn problems keep clear of the listed ones.
                for (const Problem& problem : listed[i])
                    onSheet.insert(SameProblemKey(problem));
                sheet.sections.push_back(listed[i]);
                continue;
            }
            sheet.sections.push_back(
                ComposeSection(design.sections[i], i, names[i], *spaces[i], onSheet, random));
        }
    }
    return composed;
}

} // namespace numora::worksheet
