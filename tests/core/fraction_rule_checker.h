// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <string>
#include <vector>

// The rule checker's part for fractions, 约分 and 通分: its own numerators and denominators in
// plain integers, its own lowest terms and written forms, sharing no code with the generator.

/// Whether `section` sets fractions: `fractions` enabled, or the kind 约分 or 通分.
bool IsFractionSection(const numora::worksheet::Section& section);

/// Every rule of the fraction section `section` that `problem` breaks, in words.
std::vector<std::string> FractionRuleViolations(
    const numora::worksheet::Section& section, const numora::worksheet::Problem& problem);
