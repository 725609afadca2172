// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/grade_command.h"

// Grading photographed sheets from the command line (--grade) lives in a module of its own,
// loaded only for it (grading/grading_module.cpp): OpenCV and ZBar, which only it needs, would
// otherwise be loaded at every start of the program and slow the window's start.

/// Whether the command line asks to grade photos.
bool IsGradeCommandLine(int argc, char* argv[]);

/// Loads the grading module and grades; returns the exit code (grade_command.h), or
/// GradeModuleFailure, with a message, when the module cannot be loaded.
int RunGradeCommand(int argc, char* argv[]);

inline constexpr int GradeModuleFailure = 3;

// The module's one function, exported under GradeFunctionName: GradePhotos with the committed
// model's reader, on the standard output and error.
using GradeFunction = int (*)(
    const QStringList& arguments, MessageLanguage language, const SheetRebuilder& rebuild);
inline constexpr const char* GradeFunctionName = "NumoraGrade";
