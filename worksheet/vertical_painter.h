// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_problem.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QFont;
class QPainter;

// How a 竖式 is set out and painted: numbers stacked units under units, a division in the 厂
// form, or a chain with × or ÷ written across with room below. Sizes are in ems of the type,
// so that the page can choose one type size for all its sections.
namespace vertical_painter {

enum class Form {
    /// + and -, chains of them, and × of two numbers: the sign at the left, a rule under the
    /// numbers; a multiplier of two digits or more gets a line per partial product and a second
    /// rule with the product under it.
    Stacked,
    /// A division of two numbers: the divisor left of the 厂, the dividend under its line, the
    /// quotient's place above and two lines per quotient digit below for the working.
    LongDivision,
    /// A chain with × or ÷: written across, lines below for the working.
    Across,
};

Form FormOf(const numora::worksheet::Problem& problem);

/// The places, in digits, that the 竖式 of a section share, so that their units stand in a
/// line and their 厂 at one place.
struct Places
{
    int stack = 0;
    int divisor = 0;
    int dividend = 0;
};

void Widen(Places& places, const numora::worksheet::Problem& problem);

/// The width and height a 竖式 needs, in ems; `width` measures a text in ems. With
/// `withAnswer`, a division as the answer page writes it: the quotient over the dividend and the
/// remainder beside it (other forms are written across there, as text).
QSizeF CellSize(const numora::worksheet::Problem& problem,
    const std::function<qreal(const QString&)>& width, bool withAnswer);

/// Paints `problem` from the top left of `cell` in the painter's font, its places as `places`
/// (at least as wide as its own).
void Paint(QPainter& painter, const QRectF& cell, const numora::worksheet::Problem& problem,
    const Places& places, bool withAnswer);

/// The line of a division's divisor and dividend in `cell`, at type size `em`: an answer page
/// writes the answers of the section's other 竖式 on it, so that a row reads as one line.
QRectF DividendLine(const QRectF& cell, qreal em);

/// Where the pupil writes the answer of `problem` as Paint sets it for the pupil in `cell` at
/// `font`: under the last rule; above a division's 厂, and with `remainder` the working's last
/// line for the remainder; after a problem written across.
std::vector<QRectF> AnswerRooms(const QFont& font, const QRectF& cell,
    const numora::worksheet::Problem& problem, const Places& places, bool remainder);

} // namespace vertical_painter
