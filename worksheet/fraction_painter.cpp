// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/fraction_painter.h"

#include "app/window_font.h"
#include "core/fraction_terms.h"
#include "worksheet/design_layout.h"
#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <vector>

namespace {

using numora::worksheet::FractionTerm;
using numora::worksheet::Problem;
using numora::worksheet::ProblemKind;
using numora::worksheet::WrittenFraction;

// In ems: room around a sign, beyond a bar's longer number, between a whole part and its
// fraction; a blank box's width; a line of a stack; the room left to write an answer.
constexpr qreal SignPad = 0.2;
constexpr qreal BarPad = 0.25;
constexpr qreal WholeGap = 0.08;
constexpr qreal BoxWidth = 1.6;
constexpr qreal StackLine = 1.3;
constexpr qreal AnswerRoom = 3;
constexpr qreal PairedAnswerRoom = 7;

QString Text(std::int64_t number)
{
    return QString::number(number);
}

// Lays the terms out left to right, in pixels of a font with `metrics` and `em`, and either
// measures them or, with a painter, paints them from `left` centred on `middle`.
class FractionLine
{
public:
    FractionLine(const QFontMetricsF& metrics, qreal em)
        : m_metrics(metrics)
        , m_em(em)
    { }

    qreal lay(const std::vector<FractionTerm>& terms, QPainter* painter = nullptr, qreal left = 0,
        qreal middle = 0)
    {
        m_painter = painter;
        m_x = left;
        m_middle = middle;
        for (const FractionTerm& term : terms) {
            switch (term.type) {
            case FractionTerm::Type::Number:
                if (term.bracketed)
                    text(QStringLiteral("（"), 0);
                number(term.number);
                if (term.bracketed)
                    text(QStringLiteral("）"), 0);
                break;
            case FractionTerm::Type::Sign:
                text(QString::fromStdString(term.sign), SignPad * m_em);
                break;
            case FractionTerm::Type::Blank:
                boxes();
                break;
            }
        }
        return m_x - left;
    }

private:
    // Text across the middle, with `pad` either side.
    void text(const QString& written, qreal pad)
    {
        const qreal width = m_metrics.horizontalAdvance(written);
        if (m_painter)
            m_painter->drawText(
                QRectF(m_x + pad, m_middle - StackLine * m_em / 2, width, StackLine * m_em),
                Qt::AlignCenter | Qt::TextSingleLine, written);
        m_x += width + 2 * pad;
    }

    void number(const WrittenFraction& number)
    {
        if (number.hasWhole)
            text(Text(number.whole), 0);
        if (number.numerator == 0)
            return;
        if (number.hasWhole)
            m_x += WholeGap * m_em;
        const QString top = Text(number.numerator);
        const QString bottom = Text(number.denominator);
        const qreal width
            = std::max(m_metrics.horizontalAdvance(top), m_metrics.horizontalAdvance(bottom))
            + 2 * BarPad * m_em;
        if (m_painter) {
            m_painter->drawText(QRectF(m_x, m_middle - StackLine * m_em, width, StackLine * m_em),
                Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, top);
            m_painter->drawText(QRectF(m_x, m_middle, width, StackLine * m_em),
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, bottom);
            bar(width);
        }
        m_x += width;
    }

    // A stacked pair of boxes: the numerator's and the denominator's places.
    void boxes()
    {
        const qreal width = BoxWidth * m_em;
        if (m_painter) {
            const qreal inset = 0.15 * m_em;
            const qreal height = StackLine * m_em - 2 * inset;
            m_painter->save();
            m_painter->setPen(QPen(Qt::black, worksheet_layout::RuleWidth));
            m_painter->drawRect(
                QRectF(m_x + inset, m_middle - inset - height, width - 2 * inset, height));
            m_painter->drawRect(QRectF(m_x + inset, m_middle + inset, width - 2 * inset, height));
            m_painter->restore();
            bar(width);
        }
        m_x += width;
    }

    void bar(qreal width)
    {
        m_painter->save();
        m_painter->setPen(QPen(Qt::black, worksheet_layout::RuleWidth));
        m_painter->drawLine(QPointF(m_x, m_middle), QPointF(m_x + width, m_middle));
        m_painter->restore();
    }

    const QFontMetricsF& m_metrics;
    qreal m_em;
    QPainter* m_painter = nullptr;
    qreal m_x = 0;
    qreal m_middle = 0;
};

// Room after the problem for the pupil's answer: none where the sheet sets it (a blank's) or
// prints it, or where it goes in the problem's ○.
qreal Room(const Problem& problem, bool withAnswer)
{
    if (withAnswer || problem.kind == ProblemKind::Blank || problem.kind == ProblemKind::Compare)
        return 0;
    return problem.kind == ProblemKind::CommonDenominator ? PairedAnswerRoom : AnswerRoom;
}

} // namespace

qreal FractionProblemWidth(const Problem& problem, bool withAnswer)
{
    const QFontMetricsF metrics(WindowFont(design_layout::NominalFontSize));
    FractionLine line(metrics, design_layout::NominalFontSize);
    return line.lay(numora::worksheet::FractionTerms(problem, withAnswer))
        / design_layout::NominalFontSize
        + Room(problem, withAnswer);
}

void DrawFractionProblem(
    QPainter& painter, const QRectF& cell, const Problem& problem, bool withAnswer)
{
    const QFontMetricsF metrics(painter.font());
    FractionLine line(metrics, painter.font().pixelSize());
    line.lay(numora::worksheet::FractionTerms(problem, withAnswer), &painter, cell.left(),
        cell.center().y());
}

QRectF FractionAnswerRoom(const QFont& font, const QRectF& cell, const Problem& problem)
{
    const QFontMetricsF metrics(font);
    const qreal em = font.pixelSize();
    FractionLine line(metrics, em);
    const qreal left
        = cell.left() + line.lay(numora::worksheet::FractionTerms(problem, false)) + SignPad * em;
    const qreal room = std::max(Room(problem, false), BoxWidth) * em;
    // A numerator, the bar and a denominator, inside the row.
    return { left, cell.center().y() - 1.4 * em, std::max(0.0, std::min(room, cell.right() - left)),
        2.8 * em };
}
