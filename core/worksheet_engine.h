// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <cstdint>
#include <vector>

namespace numora::worksheet {

/// The problems of one sheet: one list per section of the design, in the design's order.
struct ComposedSheet
{
    std::vector<std::vector<Problem>> sections;
};

/// Composes `sheets` sheets of `design` from `seed`: the same design and seed give the same
/// sheets on every platform. Every problem satisfies every rule of its section, and no problem
/// appears twice on a sheet (a+b and b+a, a×b and b×a are the same problem), across sections of
/// the same kind too. A section's operations share its problems by weight (equally, within one,
/// without a mix; in chains, each allowed combination of two); within an operation's share
/// every allowed problem of two terms is equally likely. A blank section leaves each place open
/// equally often, within one, where its problems allow.
///
/// Throws SectionRefusal before composing anything when a section allows no problem, or fewer
/// different problems than a sheet needs (counting what earlier sections that can hold the same
/// problems may take from it: the same kind and terms, an operation of both, operand ranges and
/// result ranges that meet); the message names the section (1-based, with its heading if
/// any) and how many different problems it allows; or, for an operation (a combination in
/// chains) with fewer different problems than its largest share, that operation's count and
/// share. A chain section too wide to count is refused instead when its bounded attempts find
/// too few chains of one combination for its share. Other mistakes in the design (a mix that
/// does not weigh each operation once, from 1 to limits::LargestWeight) throw numora::Error.
std::vector<ComposedSheet> ComposeWorksheets(const Design& design, int sheets, std::uint64_t seed);

/// How many different problems `section` allows (a+b and b+a counted once). Exact for two
/// terms, and for three terms when the chains' first steps are few enough to list (about
/// 260,000, see ChainSpace), and for four terms or brackets when every operand can be tried
/// (see BracketSpace); for wider chains it is a lower bound, and composing such a section
/// draws its chains step by step, refusing it if a bounded number of attempts finds too few.
/// Throws numora::Error for a section the engine cannot read as rules.
std::uint64_t CountDifferentProblems(const Section& section);

} // namespace numora::worksheet
