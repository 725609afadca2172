// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compose_sheet.h"

#include "core/compose_problem.h"
#include "core/random.h"

namespace numora {

// Reseeds once before the loop, so all rows continue one random sequence; an exception drops the
// partly filled local array.
SheetProblems ComposeSheet(const SettingsView& settings, RandomSource& random)
{
    random.reseed();
    SheetProblems problems;
    for (std::string& problem : problems)
        problem = ComposeProblem(settings, random);
    return problems;
}

} // namespace numora
