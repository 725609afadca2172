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
using numora::worksheet::Operation;
using numora::worksheet::Problem;
using numora::worksheet::Range;
using numora::worksheet::RemainderRule;
using numora::worksheet::Section;

constexpr std::int64_t LargestOperand = numora::worksheet::limits::LargestOperand;

// The whole numbers with as many digits as `number`: 0 to 9 for one digit.
Range SameDigits(std::int64_t number)
{
    std::int32_t low = 0;
    std::int32_t high = 9;
    while (number > high) {
        low = high + 1;
        high = high * 10 + 9;
    }
    return { low, high };
}

// New problems of the kind of `problem`, or none when the printed sheet cannot hold its operands.
std::optional<Section> SameKind(const Problem& problem)
{
    const std::int64_t a = problem.operands[0];
    const std::int64_t b = problem.operands[1];
    if (a < 0 || b < 0 || a > LargestOperand || b > LargestOperand)
        return std::nullopt;
    Section section;
    section.operations = { problem.operations.front() };
    section.operands = { SameDigits(a), SameDigits(b) };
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
        section.remainder = RemainderRule::None;
        break;
    }
    return section;
}

} // namespace

numora::worksheet::Design MistakesDesign(const std::vector<std::string>& wrongProblems)
{
    Section mistakes;
    mistakes.heading = "一、错题";
    std::vector<Problem> problems;
    for (const std::string& text : wrongProblems) {
        if (std::ranges::find(mistakes.listed, text) != mistakes.listed.end())
            continue;
        try {
            problems.push_back(numora::worksheet::ListedProblem(text));
            mistakes.listed.push_back(text);
        } catch (const numora::Error&) {
            // A row without a problem to reprint ("题目", a division by 0) is left out.
        }
    }
    if (problems.empty())
        throw numora::Error("没有可以重练的错题");
    mistakes.count = static_cast<int>(problems.size());
    numora::worksheet::Design design { "错题重练", 0, { mistakes } };

    // The new problems are shared out evenly; what a kind cannot take passes to the next ones.
    const int toDraw = std::max(0, MistakesSheetProblems - static_cast<int>(problems.size()));
    std::vector<Section> kinds;
    for (const Problem& problem : problems) {
        if (auto section = SameKind(problem))
            kinds.push_back(std::move(*section));
    }
    // As the engine counts them, a section must allow its own problems and all that the listed
    // ones and the sections before it of the same operation may already have put on the sheet.
    std::vector<std::uint64_t> allowed;
    for (const Section& section : kinds)
        allowed.push_back(numora::worksheet::CountDifferentProblems(section));
    std::vector<int> counts(kinds.size(), 0);
    const auto fits = [&](std::size_t last) {
        for (std::size_t i = 0; i <= last; ++i) {
            auto needed = static_cast<std::uint64_t>(counts[i])
                + static_cast<std::uint64_t>(std::ranges::count_if(problems,
                    [&](const Problem& p) { return p.operations == kinds[i].operations; }));
            for (std::size_t j = 0; j < i; ++j) {
                if (kinds[j].operations == kinds[i].operations)
                    needed += static_cast<std::uint64_t>(counts[j]);
            }
            if (needed > allowed[i])
                return false;
        }
        return true;
    };
    int leftOver = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int share = toDraw / static_cast<int>(kinds.size())
            + (static_cast<int>(i) < toDraw % static_cast<int>(kinds.size()) ? 1 : 0);
        leftOver += share;
        while (leftOver > 0) {
            ++counts[i];
            if (!fits(i)) {
                --counts[i];
                break;
            }
            --leftOver;
        }
    }
    // What the last kinds could not take goes to any kind that still has room.
    for (bool placed = true; leftOver > 0 && placed;) {
        placed = false;
        for (std::size_t i = 0; i < kinds.size() && leftOver > 0; ++i) {
            ++counts[i];
            if (fits(kinds.size() - 1)) {
                --leftOver;
                placed = true;
            } else {
                --counts[i];
            }
        }
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i].count = counts[i];
        if (counts[i] > 0)
            design.sections.push_back(kinds[i]);
    }
    if (design.sections.size() > 1)
        design.sections[1].heading = "二、练一练";
    // A quotient with its decimals needs a wide answer room: the first columns, from the
    // layout's own choice down, at which a sheet fits.
    for (const int columns : { 0, 3, 2, 1 }) {
        design.columns = columns;
        try {
            DesignWorksheetPages(design, numora::worksheet::ComposeWorksheets(design, 1, 1));
            return design;
        } catch (const numora::Error&) { }
    }
    design.columns = 0;
    return design;
}
