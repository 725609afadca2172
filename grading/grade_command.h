// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/graded_photo.h"
#include "worksheet/message_language.h"
#include "worksheet/printed_sheet.h"

#include <QStringList>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace numora::grading {
class AnswerReader;
}

/// From a sheet's code to the sheet; throws SheetCodeError (RebuildPrintedSheet).
using SheetRebuilder = std::function<PrintedSheet(const std::string& code)>;

/// Writes graded photos, one page each with their marks and score, to a PDF file; throws
/// numora::Error, its message in `language`, when the file cannot be written.
using MarkedPdfWriter = std::function<void(const QString& path,
    const std::vector<numora::grading::GradedPhoto>& photos, MessageLanguage language)>;

/// Grades photos or scans of printed sheets: `arguments` are the program's, after its name
/// ("--grade", the photos, "--marked OUT.pdf"). Prints each page's sheet, every problem with what
/// was read and its verdict, and the score to `out`; a photo that cannot be graded is named on
/// `err` and the others are graded still. With --marked, the graded pages are written to OUT.pdf
/// as marked pages by `writeMarked`. The photos are only read. Returns 0 when every page was
/// graded, 1 when OUT.pdf cannot be written, 2 for a command-line mistake (--marked without a
/// file, or naming a photo), 3 when a photo holds no sheet that can be graded.
int GradePhotos(const QStringList& arguments, MessageLanguage language,
    const SheetRebuilder& rebuild, const numora::grading::AnswerReader& reader, std::FILE* out,
    std::FILE* err, const MarkedPdfWriter& writeMarked = {});

/// Grades one photo or scan for the window; a photo that cannot be graded comes back with the
/// reason and the command line's message for it, in Chinese. The photo is only read.
numora::grading::GradedPhoto GradePhoto(const QString& path, const SheetRebuilder& rebuild,
    const numora::grading::AnswerReader& reader);
