#pragma once

// The arithmetic core: integer text conversion, random draws, problem composition and exact
// evaluation of problems. No dependency beyond the standard library.

#include "compose_problem.h"
#include "error.h"
#include "evaluate_problem.h"
#include "random.h"
#include "settings.h"
#include "str_to_int.h"
