// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <string>
#include <vector>

// A checker of composed problems written from the rules of a section alone, sharing no code
// with the generator: its own evaluation (× and ÷ before + and -), its own written columns.

/// Every rule of `section` that `problem` breaks, in words; empty when it keeps them all.
std::vector<std::string> RuleViolations(
    const numora::worksheet::Section& section, const numora::worksheet::Problem& problem);

/// How `problems`, one sheet's of `section`, break its fair shares: each operation (in chains,
/// each combination of two that the section's rules do not exclude) takes its share of them by
/// the mix's weights (equal without one) within one, and a blank section leaves each place open
/// equally often within one. Empty when they keep them.
std::vector<std::string> ShareViolations(const numora::worksheet::Section& section,
    const std::vector<numora::worksheet::Problem>& problems);

/// The problem as a teacher compares two: signs and operands, a+b the same as b+a.
std::string SameProblemKey(const numora::worksheet::Problem& problem);

/// Every problem (without answer or blank) that `section` allows, by trying every operand;
/// for small sections only. One entry for a+b and b+a.
std::vector<numora::worksheet::Problem> ListAllowedProblems(
    const numora::worksheet::Section& section);

/// How `problems`, one sheet's of a compare section, break the outcomes' equal shares: each of
/// `outcomes` outcomes (<, =, >) present and within one of an equal share, judged from the sides'
/// values. Empty when they keep them.
std::vector<std::string> OutcomeShareViolations(
    const std::vector<numora::worksheet::Problem>& problems, int outcomes);
/// How many different problems of three or four terms `section` allows with its bracket rule,
/// by writing every operand and sign into every way of bracketing them and keeping the texts
/// that keep every rule; for small sections without blanks only.
std::uint64_t CountAllowedBracketTexts(const numora::worksheet::Section& section);
