// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <string>
#include <vector>

/// How many problems a sheet of mistakes holds, the pupil's own and the new ones together.
inline constexpr int MistakesSheetProblems = 30;

/// A sheet made from the problems a pupil got wrong ("错题重练"): first each of them as it stood
/// (listed, with its answer as the sheet grades it), then for each of them new problems of the
/// same kind: the same operation, operands with the same number of digits and, for + and -, the
/// same carry or borrow; up to MistakesSheetProblems in all, shared out evenly, fewer where a kind
/// allows too few different problems. A problem the printed sheet cannot hold (a negative or
/// five-digit operand) is reprinted without new ones; texts that are no problem are left out.
/// The columns are the layout's own choice unless a long decimal answer needs fewer.
/// Throws numora::Error when no problem is left.
numora::worksheet::Design MistakesDesign(const std::vector<std::string>& wrongProblems);
