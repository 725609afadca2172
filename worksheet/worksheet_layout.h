#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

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
QRectF ProblemRect(int row);
QRectF AnswerRect(int row);
QRectF MarkRect(int row);
QRectF PageNumberRect();

/// Maps the design onto `area` of a device, centred, keeping its proportions.
QTransform DesignTransform(const QRectF& area);

} // namespace worksheet_layout
