// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A printed sheet of problems rebuilt from the code it carries (sheet_marks.h): its problems and
// where on the paper each answer is written, with no record kept on the computer that printed it.

/// The code printed on a designed sheet: printable ASCII (what a QR reader hands back), holding
/// the design, the seed and the sheet's number compactly.
std::string DesignedSheetCode(
    const numora::worksheet::Design& design, std::uint64_t seed, int sheetNumber);

/// One place where the pupil writes an answer, or one part of it (a remainder has its own).
struct AnswerPlace
{
    /// On the paper, in millimetres from its top-left corner: the line, the brackets or the room
    /// below a 竖式's rule, loosely, with the printed lines in it.
    QRectF millimetres;
    std::size_t section = 0;
    /// The problem's place in its section, from 0.
    std::size_t index = 0;
    /// 0 for the answer (a quotient); 1 for a division's remainder.
    int part = 0;
    numora::worksheet::Problem problem;
    /// What the pupil should write here, as digits with a decimal point where one belongs ("43",
    /// "3.5"); empty when the answer is not written in digits (a comparison's sign, a fraction),
    /// which the reader then leaves to the user.
    std::string expected;
};

struct PrintedSheet
{
    numora::worksheet::Design design;
    std::uint64_t seed = 0;
    int sheetNumber = 1;
    QString title;
    /// 卷号, as printed at the foot of the sheet ("2024-3").
    QString paperNumber;
    /// Every answer place, section by section, problem by problem.
    std::vector<AnswerPlace> places;
};

/// A code that is not a sheet's, or a sheet's from a later version of the program; its message
/// is for the user, in Chinese.
class SheetCodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The sheet a code was printed on. Throws SheetCodeError.
PrintedSheet RebuildPrintedSheet(const std::string& code);
