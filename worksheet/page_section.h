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
    /// Every problem written on one line with its answer filled in, whatever its kind.
    bool withAnswers = false;
};
