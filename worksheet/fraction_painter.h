// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_problem.h"

#include <QtGlobal>

class QFont;
class QPainter;
class QRectF;

// Fraction problems printed stacked: each numerator over a bar over its denominator, a mixed
// number's whole part beside it, the signs and "=" centred on the bar, a blank as a stacked pair
// of boxes.

/// The height of a row of fraction problems, in ems: a numerator, the bar and a denominator with
/// room around them.
inline constexpr qreal FractionRowHeight = 3;

/// The width of `problem` (Problem::fractions) in ems of the type, as set on the sheet with room
/// after it to write the answer, or `withAnswer` as on the answer page.
qreal FractionProblemWidth(const numora::worksheet::Problem& problem, bool withAnswer);

/// Paints `problem` in `cell` at the painter's font, from the cell's left, centred on its middle.
void DrawFractionProblem(QPainter& painter, const QRectF& cell,
    const numora::worksheet::Problem& problem, bool withAnswer);

/// Where the pupil writes the answer of `problem` painted in `cell` at `font`: the room after it.
QRectF FractionAnswerRoom(
    const QFont& font, const QRectF& cell, const numora::worksheet::Problem& problem);
