// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <vector>

namespace numora::worksheet {

/// Problems at least as large, written on the sheet or on the answer page, as any that `section`
/// may hold: for each sign (each pair of signs in a chain), every operand, the answer and the
/// remainder at the most digits the section's ranges allow, and for the blank kind the blank at
/// each place. A layout measured on them fits every sheet of the section alike, whatever the
/// seed. They are for measuring only: they need not keep the section's rules.
///
/// `section` is a drawn one that passed the engine's checks; a listed section gives none.
std::vector<Problem> LargestProblems(const Section& section);

} // namespace numora::worksheet
