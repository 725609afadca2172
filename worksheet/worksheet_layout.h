// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

// Where everything stands on a printed page, in tenths of a millimetre on an A4 page less its
// margins. Rows 1 to 10 run down the left column, 11 to 20 the middle one, 21 to 30 the right one,
// as on the screen.
namespace worksheet_layout {

inline constexpr QSizeF DesignSize(1860, 2730);
inline constexpr qreal PageMarginMillimetres = 12;

inline constexpr int TitleFontSize = 90;
inline constexpr int NameLineFontSize = 50;
inline constexpr int ProblemFontSize = 62;
inline constexpr int PageNumberFontSize = 40;
inline constexpr qreal RuleWidth = 3;
inline constexpr qreal MarkPenWidth = 8;

QRectF TitleRect();
/// The caption and the line to write on of field 0 to 3: name, date, time taken, score.
QRectF NameFieldRect(int field);
qreal RuleTop();

/// Where the rows of one page put their problems and answers. Every row of a page has the same
/// type size; the problems are right-aligned in a place as wide as the widest of them needs, and
/// the answer's line runs from there to the mark's place.
struct RowFit
{
    int fontSize = ProblemFontSize;
    qreal problemWidth = 280;
};

/// A first guess at the type size for a page whose widest problem and widest answer have these
/// advances at ProblemFontSize.
int EstimatedRowFontSize(qreal problemAdvance, qreal answerAdvance);
/// The fit for rows at `fontSize` whose widest problem and answer have these advances at that
/// size; none when they do not fit in a column.
std::optional<RowFit> FitRows(int fontSize, qreal problemAdvance, qreal answerAdvance);
QRectF ProblemRect(int row, const RowFit& fit = {});
/// The answer's line; its text stays inside, AnswerPadding from either end.
QRectF AnswerRect(int row, const RowFit& fit = {});
inline constexpr qreal AnswerPadding = 10;
QRectF MarkRect(int row);
QRectF PageNumberRect();

/// Maps the design onto `area` of a device, centred, keeping its proportions.
QTransform DesignTransform(const QRectF& area);

} // namespace worksheet_layout
