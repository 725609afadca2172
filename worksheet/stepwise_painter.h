// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_problem.h"

#include <QStringList>

class QFont;
class QFontMetricsF;
class QPainter;
class QRectF;

// A 脱式 problem in its cell: on the sheet the problem written across with a line under it for
// each step, "=" at its start; on the answer page every step as a textbook writes it.
namespace stepwise_painter {

/// The height of one line, in ems: a pupil writes on it.
inline constexpr qreal LineHeight = 1.8;

/// The cell's height in ems: the problem's line, one per step, and a gap below.
qreal CellHeight(const numora::worksheet::Problem& problem);

/// The texts of the cell: on the sheet the problem and one "=" a step, with the answers every line.
QStringList Texts(const numora::worksheet::Problem& problem, bool withAnswers);

/// The cell's width in ems of the font measured by `metrics` at `size`: the widest of its texts,
/// and on the sheet room to write a step as long as the problem after its "=".
qreal CellWidth(const numora::worksheet::Problem& problem, bool withAnswers,
    const QFontMetricsF& metrics, qreal size);

/// Paints the cell's texts from the top of `inner`, with the writing lines on the sheet.
void Draw(QPainter& painter, const QRectF& inner, const numora::worksheet::Problem& problem,
    bool withAnswers);

/// The last line of the cell that Draw sets for the pupil in `inner` at `font`, after its "=":
/// where the result is written.
QRectF ResultLine(
    const QFont& font, const QRectF& inner, const numora::worksheet::Problem& problem);

} // namespace stepwise_painter
