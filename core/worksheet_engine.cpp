// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_engine.h"

#include "core/error.h"
#include "core/worksheet_chain_space.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_pair_space.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"
#include "core/worksheet_refusal.h"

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

void CheckSection(const Section& section, const std::string& where)
{
    if (section.terms != 2 && section.terms != 3)
        throw Error(where + ": terms must be 2 or 3");
    if (section.operations.empty())
        throw Error(where + ": operations must name at least one operation");
    if (section.operands.size() != 1 && section.operands.size() != std::size_t(section.terms))
        throw Error(where + ": operands must give one range, or one for each of the "
            + std::to_string(section.terms) + " operands");
    for (const Range& range : section.operands)
        CheckRange(range, where, "operands");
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
}

// One section's problems, numbered or built step by step.
struct SectionSpace
{
    std::unique_ptr<PairSpace> pairs;
    std::unique_ptr<ChainSpace> chains;

    explicit SectionSpace(const Section& section)
    {
        if (section.terms == 2)
            pairs = std::make_unique<PairSpace>(section);
        else
            chains = std::make_unique<ChainSpace>(section);
    }
    bool isExact() const { return pairs || chains->isExact(); }
    std::uint64_t size() const { return pairs ? pairs->size() : chains->size(); }
    Problem problemAt(std::uint64_t index, WorksheetRandom& random) const
    {
        return pairs ? pairs->problemAt(index, random) : chains->problemAt(index, random);
    }
};

// What makes two problems the same on one sheet: kind, signs and operands, a+b and b+a alike.
std::vector<std::int64_t> SameProblemKey(const Problem& problem)
{
    std::vector<std::int64_t> key { static_cast<std::int64_t>(problem.kind) };
    for (Operation operation : problem.operations)
        key.push_back(static_cast<std::int64_t>(operation));
    std::vector<std::int64_t> operands = problem.operands;
    const Operation first = problem.operations.front();
    if (operands.size() == 2 && (first == Operation::Add || first == Operation::Multiply))
        std::sort(operands.begin(), operands.end());
    key.insert(key.end(), operands.begin(), operands.end());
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

bool Allows(const Section& section, Operation operation)
{
    return std::find(section.operations.begin(), section.operations.end(), operation)
        != section.operations.end();
}

// Sections that can hold the same problem: the same kind and terms, results that can be the
// same, and an operation of both with operands both ranges allow.
bool CanOverlap(const Section& a, const Section& b)
{
    if (a.kind != b.kind || a.terms != b.terms || !Meet(a.result, b.result))
        return false;
    return std::any_of(a.operations.begin(), a.operations.end(), [&](Operation operation) {
        return Allows(b, operation) && OperandsCanMeet(a, b, operation);
    });
}

// Whether `section` may draw the listed `problem`, as far as its kind, signs and ranges tell.
bool MayDraw(const Section& section, const Problem& problem)
{
    const Operation operation = problem.operations.front();
    if (problem.kind != section.kind || int(problem.operands.size()) != section.terms
        || !Allows(section, operation))
        return false;
    // A quotient written as a decimal is not the drawn one's: its result range cannot tell.
    if (problem.writtenAnswer.empty() && !Contains(section.result, problem.answer))
        return false;
    const auto within = [&](std::int64_t first, std::int64_t second) {
        return Contains(OperandRange(section, 0), first)
            && Contains(OperandRange(section, 1), second);
    };
    const std::int64_t first = problem.operands[0];
    const std::int64_t second = problem.operands[1];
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

// The n-th number (from 0) not yet in `used` (sorted), which then takes it.
std::uint64_t TakeUnused(std::vector<std::uint64_t>& used, std::uint64_t n)
{
    for (std::uint64_t taken : used) {
        if (taken <= n)
            ++n;
        else
            break;
    }
    used.insert(std::upper_bound(used.begin(), used.end(), n), n);
    return n;
}

std::vector<Problem> ComposeSection(const Section& section, std::size_t index,
    const std::string& name, const SectionSpace& space,
    std::set<std::vector<std::int64_t>>& onSheet, WorksheetRandom& random)
{
    std::vector<Problem> problems;
    if (space.isExact()) {
        // Drawing without replacement: each draw is uniform over the problems not yet drawn.
        // A problem another section already put on the sheet uses up its number; the checks
        // before composing leave enough numbers for that.
        std::vector<std::uint64_t> used;
        while (int(problems.size()) < section.count && used.size() < space.size()) {
            const std::uint64_t number = TakeUnused(used, random.below(space.size() - used.size()));
            Problem problem = space.problemAt(number, random);
            if (onSheet.insert(SameProblemKey(problem)).second)
                problems.push_back(std::move(problem));
        }
    } else {
        for (int attempt = 0;
             attempt < section.count * ChainAttempts && int(problems.size()) < section.count;
             ++attempt) {
            std::optional<Problem> problem = space.chains->tryDraw(random);
            if (problem && onSheet.insert(SameProblemKey(*problem)).second)
                problems.push_back(std::move(*problem));
        }
    }
    if (int(problems.size()) < section.count)
        throw SectionRefusal(name + ": found only " + std::to_string(problems.size())
                + " different problems for a sheet that needs " + std::to_string(section.count),
            RefusalFacts(SectionRefusal::Reason::FoundTooFew, index, section, problems.size()));
    return problems;
}

} // namespace

std::uint64_t CountDifferentProblems(const Section& section)
{
    CheckSection(section, "Section");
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
        spaces.emplace_back(section);
    }
    for (std::size_t i = 0; i < design.sections.size(); ++i) {
        const Section& section = design.sections[i];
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
    }

    WorksheetRandom random(seed);
    std::vector<ComposedSheet> composed(static_cast<std::size_t>(sheets));
    for (ComposedSheet& sheet : composed) {
        std::set<std::vector<std::int64_t>> onSheet;
        for (std::size_t i = 0; i < design.sections.size(); ++i) {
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
