// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/mistakes_design.h"

#include "core/column_rules.h"
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "core/worksheet_limits.h"
#include "worksheet/design_pages.h"

#include <algorithm>
#include <optional>

namespace {

using numora::worksheet::AnyColumnBorrows;
using numora::worksheet::AnyColumnCarries;
using numora::worksheet::ColumnRule;
using numora::worksheet::Design;
using numora::worksheet::ExactNumber;
using numora::worksheet::Operation;
using numora::worksheet::Problem;
using numora::worksheet::Range;
using numora::worksheet::RemainderRule;
using numora::worksheet::Section;
namespace limits = numora::worksheet::limits;

bool Printable(const Problem& problem)
{
    return std::ranges::all_of(problem.operands, [](const ExactNumber& operand) {
        return operand.isWhole() && operand >= 0 && operand <= limits::LargestOperand;
    });
}

// The range the new problems are drawn from: the sheet's, with the mistakes' own operands.
Range NewProblemsRange(std::optional<Range> sheetRange, const std::vector<Problem>& mistakes)
{
    std::int64_t low = sheetRange ? sheetRange->min : limits::LargestOperand;
    std::int64_t high = sheetRange ? sheetRange->max : 0;
    for (const Problem& problem : mistakes) {
        if (!Printable(problem))
            continue;
        for (const ExactNumber& operand : problem.operands) {
            low = std::min(low, operand.whole());
            high = std::max(high, operand.whole());
        }
    }
    low = std::clamp<std::int64_t>(low, 0, limits::LargestOperand);
    high = std::clamp<std::int64_t>(high, low, limits::LargestOperand);
    return { static_cast<std::int32_t>(low), static_cast<std::int32_t>(high) };
}

// New problems of the kind of `problem`, or none when the printed sheet cannot hold its operands.
std::optional<Section> SameKind(const Problem& problem, Range range)
{
    if (!Printable(problem))
        return std::nullopt;
    const std::int64_t a = problem.operands[0].whole();
    const std::int64_t b = problem.operands[1].whole();
    Section section;
    section.operations = { problem.operations.front() };
    section.operands = { range };
    section.result = { 0, limits::LargestResult };
    section.avoidTrivial = true;
    switch (problem.operations.front()) {
    case Operation::Add:
        section.carry = AnyColumnCarries(a, b) ? ColumnRule::Some : ColumnRule::None;
        break;
    case Operation::Subtract:
        // A difference below 0 has no written form to match: any borrow will do.
        if (a >= b)
            section.borrow = AnyColumnBorrows(a, b) ? ColumnRule::Some : ColumnRule::None;
        break;
    case Operation::Multiply:
        break;
    case Operation::Divide:
        // As a school sheet sets them, whatever quotient the pupil's sheet asked for.
        section.remainder = RemainderRule::None;
        break;
    }
    return section;
}

struct Kind
{
    Section section;
    int mistakes = 0; // how many of the pupil's mistakes are of this kind
};

// Shares `toDraw` out among the kinds in proportion to their mistakes, none beyond what it
// allows: as the engine counts them, a kind must allow its own problems and all that the listed
// mistakes and the kinds before it of the same operation may already have put on the sheet.
std::vector<int> Shares(
    const std::vector<Kind>& kinds, const std::vector<Problem>& mistakes, int toDraw)
{
    std::vector<std::uint64_t> allowed;
    for (const Kind& kind : kinds)
        allowed.push_back(numora::worksheet::CountDifferentProblems(kind.section));
    std::vector<int> counts(kinds.size(), 0);
    const auto fits = [&] {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const auto& operations = kinds[i].section.operations;
            auto needed = static_cast<std::uint64_t>(std::ranges::count_if(
                mistakes, [&](const Problem& p) { return p.operations == operations; }));
            for (std::size_t j = 0; j <= i; ++j) {
                if (kinds[j].section.operations == operations)
                    needed += static_cast<std::uint64_t>(counts[j]);
            }
            if (needed > allowed[i])
                return false;
        }
        return true;
    };
    // One problem at a time to the kind furthest below its share; a kind that is full drops out.
    std::vector<bool> full(kinds.size(), false);
    for (int drawn = 0; drawn < toDraw;) {
        std::optional<std::size_t> next;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (full[i])
                continue;
            // counts[i] / mistakes[i] lowest first; ties to the earlier kind.
            if (!next || counts[i] * kinds[*next].mistakes < counts[*next] * kinds[i].mistakes)
                next = i;
        }
        if (!next)
            break;
        ++counts[*next];
        if (fits()) {
            ++drawn;
        } else {
            --counts[*next];
            full[*next] = true;
        }
    }
    return counts;
}

// The new problems, drawn by the engine so that none repeats a mistake or another, then dealt
// kind by kind in turn so that the kinds mix on the sheet.
std::vector<std::string> DrawNewProblems(const Section& mistakesSection,
    const std::vector<Kind>& kinds, const std::vector<int>& counts, std::uint64_t seed)
{
    Design drawing { "", 0, { mistakesSection } };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (counts[i] == 0)
            continue;
        drawing.sections.push_back(kinds[i].section);
        drawing.sections.back().count = counts[i];
    }
    const auto sheet = numora::worksheet::ComposeWorksheets(drawing, 1, seed).front();
    std::vector<std::string> dealt;
    for (std::size_t turn = 0;; ++turn) {
        bool any = false;
        for (std::size_t section = 1; section < sheet.sections.size(); ++section) {
            if (turn < sheet.sections[section].size()) {
                dealt.push_back(ProblemText(sheet.sections[section][turn]));
                any = true;
            }
        }
        if (!any)
            return dealt;
    }
}

bool FitsOnePage(const Design& design)
{
    try {
        DesignWorksheetPages(design, numora::worksheet::ComposeWorksheets(design, 1, 1));
        return true;
    } catch (const numora::Error&) {
        return false;
    }
}

} // namespace

Design MistakesDesign(const std::vector<std::string>& wrongProblems,
    std::optional<Range> sheetRange, std::uint64_t seed)
{
    Section mistakesSection;
    mistakesSection.heading = "一、错题";
    std::vector<Problem> mistakes;
    for (const std::string& text : wrongProblems) {
        try {
            Problem problem = numora::worksheet::ListedProblem(text);
            // The same problem twice, as "6*7=" and "6×7=", is practised once.
            if (std::ranges::find(mistakes, problem) != mistakes.end())
                continue;
            mistakes.push_back(std::move(problem));
            mistakesSection.listed.push_back(text);
        } catch (const numora::Error&) {
            // A row without a problem to reprint ("题目", a division by 0) is left out.
        }
    }
    if (mistakes.empty())
        throw numora::Error("没有可以重练的错题");
    mistakesSection.count = static_cast<int>(mistakes.size());

    const Range range = NewProblemsRange(sheetRange, mistakes);
    std::vector<Kind> kinds;
    for (const Problem& problem : mistakes) {
        auto section = SameKind(problem, range);
        if (!section)
            continue;
        const auto same = std::ranges::find_if(
            kinds, [&](const Kind& kind) { return kind.section == *section; });
        if (same != kinds.end())
            ++same->mistakes;
        else
            kinds.push_back({ std::move(*section), 1 });
    }

    Design design { "错题重练", 0, { mistakesSection } };
    const int mistakesCount = static_cast<int>(mistakes.size());
    // A quotient with its decimals needs a wide answer room: the first columns, from the
    // layout's own choice down, at which a sheet fits.
    for (const int columns : { 0, 3, 2, 1 }) {
        design.columns = columns;
        design.sections.resize(1);
        if (!FitsOnePage(design))
            continue;
        const int perRow = SectionColumns(design, 0);
        const int wanted = std::max(0, MistakesSheetProblems - mistakesCount);
        const int rows = (wanted + perRow - 1) / perRow;
        std::vector<int> counts = Shares(kinds, mistakes, rows * perRow);
        int drawn = 0;
        for (const int count : counts)
            drawn += count;
        // Whole rows only: what a last, part-filled row would hold is left out.
        for (int extra = drawn % perRow; extra > 0; --extra) {
            auto largest = std::ranges::max_element(counts);
            --*largest;
        }
        drawn -= drawn % perRow;
        for (;;) {
            design.sections.resize(1);
            if (drawn > 0) {
                Section fresh;
                fresh.heading = "二、练一练";
                fresh.listed = DrawNewProblems(mistakesSection, kinds, counts, seed);
                fresh.count = static_cast<int>(fresh.listed.size());
                design.sections.push_back(std::move(fresh));
            }
            if (FitsOnePage(design) || drawn == 0)
                break;
            // A row fewer, taken from the kinds with the most.
            for (int i = 0; i < perRow; ++i)
                --*std::ranges::max_element(counts);
            drawn -= perRow;
        }
        if (FitsOnePage(design))
            return design;
    }
    design.columns = 0;
    design.sections.resize(1);
    return design;
}
