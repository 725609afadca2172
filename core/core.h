// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The arithmetic core: integer text conversion, random draws, problem composition and exact
// evaluation of problems. No dependency beyond the standard library.

#include "core/compose_problem.h"
#include "core/compose_sheet.h"
#include "core/error.h"
#include "core/evaluate_problem.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/str_to_int.h"
#include "core/worksheet_design.h"
#include "core/worksheet_engine.h"
#include "core/worksheet_problem.h"
