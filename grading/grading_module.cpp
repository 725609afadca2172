// SPDX-License-Identifier: GPL-3.0-or-later
// The module that grades photographed sheets from the command line; see grade_entry.h.
#include "grading/answer_reader.h"
#include "grading/carried_model.h"
#include "grading/grade_command.h"
#include "grading/grade_entry.h"

#include <QtGlobal>

#include <cstdio>
#include <exception>

extern "C" Q_DECL_EXPORT int NumoraGrade(
    const QStringList& arguments, MessageLanguage language, const SheetRebuilder& rebuild)
{
    try {
        const numora::grading::AnswerReader reader(numora::grading::CarriedDigitClassifier());
        return GradePhotos(arguments, language, rebuild, reader, stdout, stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return GradeModuleFailure;
    }
}
