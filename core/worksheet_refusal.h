// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/error.h"
#include "core/worksheet_design.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace numora::worksheet {

/// How a refusal names a section: "Section 3", or with its heading "Section 3 (三、竖式)";
/// `index` from 0, in the design's order.
inline std::string SectionName(std::size_t index, const std::string& heading)
{
    std::string name = "Section " + std::to_string(index + 1);
    if (!heading.empty())
        name += " (" + heading + ")";
    return name;
}

/// A design refused because one of its sections cannot be composed or laid out on its page.
/// `what()` is the English message the command line prints; the facts let a window word the
/// refusal in its own language.
class SectionRefusal : public Error
{
public:
    enum class Reason {
        /// The section allows `available` different problems, fewer than `needed`, or fewer
        /// than `needed` plus the `taken` that the earlier sections `takers` may use up. With
        /// `operations`, the same of the problems of that operation (or combination in a chain)
        /// and its share of the sheet.
        TooFewProblems,
        /// Bounded attempts found only `available` different problems of the `needed` (with
        /// `operations`: of that operation's or combination's share).
        FoundTooFew,
        /// Only `available` of its `needed` problems fit on the page (below the sections before
        /// it when it is not the first).
        DoesNotFit,
        /// Its problems are too wide for `columns` columns.
        TooWide,
        /// It lists `needed` problems, more than the `available` a sheet holds.
        TooManyListed,
    };

    struct Facts
    {
        Reason reason = Reason::TooFewProblems;
        /// From 0, in the design's order.
        std::size_t section = 0;
        std::string heading;
        std::uint64_t available = 0;
        int needed = 0;
        std::uint64_t taken = 0;
        std::vector<std::size_t> takers;
        int columns = 0;
        /// The operation (two terms) or combination of two (a chain, as written) whose share
        /// could not be met; empty when the refusal is about the whole section.
        std::vector<Operation> operations;
        /// A comparison's outcome whose share could not be met, "<", "=" or ">"; empty
        /// otherwise.
        std::string comparison;
        /// With brackets in the section: whether the share was of its problems with brackets
        /// or of those without.
        std::optional<bool> bracketed;
    };

    SectionRefusal(const std::string& message, Facts facts)
        : Error(message)
        , m_facts(std::move(facts))
    { }

    const Facts& facts() const { return m_facts; }

private:
    Facts m_facts;
};

} // namespace numora::worksheet
