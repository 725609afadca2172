// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_problem.h"

#include <QString>

#include <vector>

// One section of a designed sheet as printed: its heading, its columns and its problems, either
// set for the pupil or written out with their answers.
struct PageSection
{
    QString heading;
    int columns = 4;
    numora::worksheet::ProblemKind kind = numora::worksheet::ProblemKind::Result;
    std::vector<numora::worksheet::Problem> problems;
    /// Problems at least as large as any the section's rules allow (LargestProblems), measured
    /// with its own so that every sheet of a design has the same layout and type size. Never
    /// printed.
    std::vector<numora::worksheet::Problem> largest;
    /// Every problem written on one line with its answer filled in, whatever its kind.
    bool withAnswers = false;
    /// A 口算 division's remainder has its own line after "……" on the sheet: the section's rules
    /// allow remainders.
    bool remainders = false;
};
