// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace worksheet_layout {

namespace {

// Three columns of this width fill the 1860 units of DesignSize exactly.
constexpr qreal ColumnWidth = 620;
// A row's problem, the gap and the answer's line take this much of the column; the mark the rest.
constexpr qreal RowWidth = 540;
constexpr qreal AnswerGap = 20;
constexpr qreal DefaultProblemWidth = 280;
// Room enough to write a few digits by hand, when long problems take the rest of the row.
constexpr qreal MinimumAnswerLine = 160;
constexpr qreal GridTop = 330;
constexpr qreal RowPitch = 220;
constexpr qreal TextTopInRow = 60;
constexpr qreal TextHeight = 90;
// These add up to 1860 too, so the four fields span the page without gaps.
constexpr std::array<qreal, 4> NameFieldWidths { 620, 500, 370, 370 };

// Rows count from 1 and run down a column first: row 11 gives column 1, place 0, so its text
// starts at (620, 390).
QPointF RowOrigin(int row)
{
    const int column = (row - 1) / 10;
    const int place = (row - 1) % 10;
    return { column * ColumnWidth, GridTop + place * RowPitch + TextTopInRow };
}

} // namespace

QRectF TitleRect()
{
    return { 0, 0, DesignSize.width(), 140 };
}

QRectF NameFieldRect(int field)
{
    qreal left = 0;
    for (int i = 0; i < field; ++i)
        left += NameFieldWidths[static_cast<std::size_t>(i)];
    return { left, 170, NameFieldWidths[static_cast<std::size_t>(field)], 80 };
}

qreal RuleTop()
{
    return 290;
}

// Scales both advances linearly from ProblemFontSize and never enlarges. The problem alone may
// take 360 units, and problem plus answer 500: a problem of 400 gives scale 0.9, and 55.8 rounds
// down to 55. The checks for zero avoid dividing by it.
int EstimatedRowFontSize(qreal problemAdvance, qreal answerAdvance)
{
    qreal scale = 1;
    if (problemAdvance > 0)
        scale = std::min(scale, (RowWidth - AnswerGap - MinimumAnswerLine) / problemAdvance);
    if (problemAdvance + answerAdvance > 0)
        scale = std::min(
            scale, (RowWidth - AnswerGap - 2 * AnswerPadding) / (problemAdvance + answerAdvance));
    return std::max(1, static_cast<int>(std::floor(ProblemFontSize * scale)));
}

std::optional<RowFit> FitRows(int fontSize, qreal problemAdvance, qreal answerAdvance)
{
    const qreal answerLine = std::max(MinimumAnswerLine, answerAdvance + 2 * AnswerPadding);
    if (problemAdvance + AnswerGap + answerLine > RowWidth)
        return std::nullopt;
    // Rows that fit the usual places keep them, so that most sheets look alike.
    const bool usualPlaces = problemAdvance <= DefaultProblemWidth
        && answerLine <= RowWidth - DefaultProblemWidth - AnswerGap;
    // A long answer can also move the line: advances of 200 and 300 need a line of 320, more than
    // the usual 240, so the problem's place shrinks to 200 and the row fills 540 exactly.
    return RowFit { fontSize, usualPlaces ? DefaultProblemWidth : std::ceil(problemAdvance) };
}

QRectF ProblemRect(int row, const RowFit& fit)
{
    return { RowOrigin(row), QSizeF(fit.problemWidth, TextHeight) };
}

QRectF AnswerRect(int row, const RowFit& fit)
{
    const qreal left = fit.problemWidth + AnswerGap;
    return { RowOrigin(row) + QPointF(left, 0), QSizeF(RowWidth - left, TextHeight) };
}

QRectF MarkRect(int row)
{
    // Stands between the row's end at 540 and the next column at 620.
    return { RowOrigin(row) + QPointF(550, 10), QSizeF(60, 70) };
}

QRectF PageNumberRect()
{
    return { 0, DesignSize.height() - 90, DesignSize.width(), 90 };
}

QTransform DesignTransform(const QRectF& area)
{
    const qreal scale
        = std::min(area.width() / DesignSize.width(), area.height() / DesignSize.height());
    QTransform transform;
    // QTransform applies the later call to points first, so they are scaled and then moved; the
    // centring offset therefore stays in device units.
    transform.translate(area.left() + (area.width() - DesignSize.width() * scale) / 2,
        area.top() + (area.height() - DesignSize.height() * scale) / 2);
    transform.scale(scale, scale);
    return transform;
}

} // namespace worksheet_layout
