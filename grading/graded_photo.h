// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/answer_judge.h"
#include "grading/answer_reading.h"

#include <QImage>
#include <QPolygonF>
#include <QString>

#include <string>
#include <vector>

// A photographed sheet as the grading module hands it to the window: Qt and standard types only,
// so that the window needs neither OpenCV nor ZBar.
namespace numora::grading {

enum class GradingOutcome {
    Graded,
    /// The file is missing, a folder, unreadable or no picture.
    NotAPhoto,
    NoSheet,
    NoCode,
    HalfPage,
    TwoPages,
    Unclear,
    /// A code that is not a sheet's, or one from a later version of the program.
    UnknownCode,
    /// The grading module could not be loaded.
    NoModule,
};

/// One part of a problem's answer: the answer, or a division's remainder.
struct PartOnPhoto
{
    /// What the pupil should have written, in digits; empty where the answer is not digits.
    std::string expected;
    AnswerReading reading;
    /// Where the part is written, in the photo's pixels.
    QPolygonF place;
};

/// One problem on the photo.
struct ProblemOnPhoto
{
    /// As printed: "29÷4=".
    std::string text;
    std::vector<PartOnPhoto> parts;
    Verdict verdict = Verdict::Unsure;
};

struct GradedPhoto
{
    QString path;
    GradingOutcome outcome = GradingOutcome::NoSheet;
    /// Why the photo cannot be graded, in Chinese, naming the file; empty when graded.
    QString message;
    /// The photo as taken (decoded at a half, a quarter or an eighth when huge); null when it
    /// cannot be read.
    QImage image;
    /// The sheet as printed.
    QString title;
    int sheetNumber = 0;
    /// 卷号.
    QString paperNumber;
    std::vector<ProblemOnPhoto> problems;
};

/// Problems judged right.
inline int RightCount(const GradedPhoto& photo)
{
    int right = 0;
    for (const ProblemOnPhoto& problem : photo.problems)
        right += problem.verdict == Verdict::Right ? 1 : 0;
    return right;
}

} // namespace numora::grading
