// SPDX-License-Identifier: GPL-3.0-or-later
// The module that grades photographed sheets, for the command line and the window; see
// grade_entry.h.
#include "grading/answer_reader.h"
#include "grading/carried_model.h"
#include "grading/grade_command.h"
#include "grading/grade_entry.h"

#include <QtGlobal>

#include <cstdio>
#include <exception>

// Entry points with unmangled names that turn a std::exception into a return value: the two
// command-line ones share one body and build a reader on each call, while the one for a single
// photo keeps its reader for later calls.
extern "C" Q_DECL_EXPORT int NumoraGradeMarked(const QStringList& arguments,
    MessageLanguage language, const SheetRebuilder& rebuild, const MarkedPdfWriter& writeMarked)
{
    try {
        const numora::grading::AnswerReader reader(numora::grading::CarriedDigitClassifier());
        return GradePhotos(arguments, language, rebuild, reader, stdout, stderr, writeMarked);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return GradeModuleFailure;
    }
}

extern "C" Q_DECL_EXPORT int NumoraGrade(
    const QStringList& arguments, MessageLanguage language, const SheetRebuilder& rebuild)
{
    // The default-constructed writer keeps this entry on the same path, with the same exception
    // handling.
    return NumoraGradeMarked(arguments, language, rebuild, {});
}

extern "C" Q_DECL_EXPORT numora::grading::GradedPhoto NumoraGradePhoto(
    const QString& path, const SheetRebuilder& rebuild)
{
    // The static reader is built inside the try: if that throws, it stays unbuilt and the next
    // call tries again.
    try {
        // The model is read once, at the first photo.
        static const numora::grading::AnswerReader reader(
            numora::grading::CarriedDigitClassifier());
        return GradePhoto(path, rebuild, reader);
    } catch (const std::exception& error) {
        numora::grading::GradedPhoto failed;
        failed.path = path;
        // Also the outcome when the reader was built but GradePhoto threw.
        failed.outcome = numora::grading::GradingOutcome::NoModule;
        failed.message = QString::fromUtf8(error.what());
        return failed;
    }
}
