// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/grade_command.h"
#include "grading/graded_photo.h"

// Grading photographed sheets, from the command line (--grade) and in the window, lives in a
// module of its own, loaded only for it (grading/grading_module.cpp): OpenCV and ZBar, which only
// it needs, would otherwise be loaded at every start of the program and slow the window's start.

/// Whether the command line asks to grade photos.
bool IsGradeCommandLine(int argc, char* argv[]);

/// Loads the grading module and grades; returns the exit code (grade_command.h), or
/// GradeModuleFailure, with a message, when the module cannot be loaded.
int RunGradeCommand(int argc, char* argv[]);

/// Grades photos for the window through the grading module, which is loaded at the first photo
/// and kept. Without the module a photo comes back as GradingOutcome::NoModule with the reason.
class ModuleGrader
{
public:
    numora::grading::GradedPhoto operator()(const QString& path);

private:
    // Null until the module is loaded.
    numora::grading::GradedPhoto (*m_gradePhoto)(const QString&, const SheetRebuilder&) = nullptr;
};

inline constexpr int GradeModuleFailure = 3;

// The module's functions. GradeFunctionName: GradePhotos with the committed model's reader, on
// the standard output and error, without --marked.
using GradeFunction = int (*)(
    const QStringList& arguments, MessageLanguage language, const SheetRebuilder& rebuild);
inline constexpr const char* GradeFunctionName = "NumoraGrade";
// GradeMarkedFunctionName: the same with --marked, whose pages the program paints.
using GradeMarkedFunction = int (*)(const QStringList& arguments, MessageLanguage language,
    const SheetRebuilder& rebuild, const MarkedPdfWriter& writeMarked);
inline constexpr const char* GradeMarkedFunctionName = "NumoraGradeMarked";
// GradePhotoFunctionName: GradePhoto with the same reader.
using GradePhotoFunction
    = numora::grading::GradedPhoto (*)(const QString& path, const SheetRebuilder& rebuild);
inline constexpr const char* GradePhotoFunctionName = "NumoraGradePhoto";
