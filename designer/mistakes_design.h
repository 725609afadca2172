// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// How many problems a sheet of mistakes holds at least, the pupil's own and the new ones
/// together, when a page has room for them.
inline constexpr int MistakesSheetProblems = 30;

/// A sheet made from the problems a pupil got wrong ("错题重练"), in two sections: "一、错题",
/// each of them once, as it stood (listed, with its answer as the sheet graded it), then
/// "二、练一练", new problems of the same kinds: each mistake's operation and, for + and -, its
/// carry or borrow (as the written columns have them), drawn from `sheetRange`, the operands'
/// range of the pupil's sheet (widened to hold the mistakes' own operands; theirs alone when the
/// sheet's is not known); a division is always
/// exact, and none of them is a trivial +0, ×1, ÷1 or a-a. The kinds take turns, each in
/// proportion to its mistakes, fewer where a kind allows too few different problems. The new
/// problems fill whole rows, up to MistakesSheetProblems in all or the next whole row after,
/// fewer where the page holds fewer. A mistake the printed sheet cannot hold (a negative or
/// five-digit operand) is reprinted without new ones; texts that are no problem are left out.
/// The columns are the layout's own choice unless a long decimal answer needs fewer. `seed`
/// draws the new problems. Throws numora::Error when no problem is left.
numora::worksheet::Design MistakesDesign(const std::vector<std::string>& wrongProblems,
    std::optional<numora::worksheet::Range> sheetRange, std::uint64_t seed);
