// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/stepwise_painter.h"

#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace stepwise_painter {

namespace {

// The gap under a cell's last line, in ems, so that two problems of a column stand apart.
constexpr qreal Gap = 0.8;
// The writing line's grey: there to guide the hand, lighter than the printed text.
const QColor WritingLine(0x90, 0x90, 0x90);

// The writing line: from a little after the "=", just above the line's bottom.
constexpr qreal LineStart = 1.3;
constexpr qreal BaselineDrop = 0.85;

qreal EqualsWidth(const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("="));
}

std::size_t Steps(const numora::worksheet::Problem& problem)
{
    return problem.operations.size();
}

} // namespace

qreal CellHeight(const numora::worksheet::Problem& problem)
{
    return LineHeight * static_cast<qreal>(1 + Steps(problem)) + Gap;
}

QStringList Texts(const numora::worksheet::Problem& problem, bool withAnswers)
{
    QStringList texts;
    for (const std::string& line : numora::worksheet::StepwiseLines(problem))
        texts.append(QString::fromStdString(line));
    if (!withAnswers) {
        for (qsizetype i = 1; i < texts.size(); ++i)
            texts[i] = QStringLiteral("=");
    }
    return texts;
}

qreal CellWidth(const numora::worksheet::Problem& problem, bool withAnswers,
    const QFontMetricsF& metrics, qreal size)
{
    qreal width = 0;
    const QStringList texts = Texts(problem, true);
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    if (!withAnswers) // "=" and a line as long as the problem to write a step on
        width = std::max(width,
            metrics.horizontalAdvance(QStringLiteral("="))
                + metrics.horizontalAdvance(texts.front()));
    return width / size;
}

void Draw(QPainter& painter, const QRectF& inner, const numora::worksheet::Problem& problem,
    bool withAnswers)
{
    const qreal line = LineHeight * painter.font().pixelSize();
    const QStringList texts = Texts(problem, withAnswers);
    const qreal equals = EqualsWidth(painter.font());
    qreal top = inner.top();
    for (qsizetype i = 0; i < texts.size(); ++i, top += line) {
        const QRectF place(inner.left(), top, inner.width(), line);
        painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texts[i]);
        if (withAnswers || i == 0)
            continue;
        painter.save();
        painter.setPen(QPen(WritingLine, worksheet_layout::RuleWidth / 2));
        const qreal baseline = top + line * BaselineDrop;
        painter.drawLine(
            QPointF(inner.left() + equals * LineStart, baseline), QPointF(inner.right(), baseline));
        painter.restore();
    }
}

QRectF ResultLine(const QFont& font, const QRectF& inner, const numora::worksheet::Problem& problem)
{
    const qreal line = LineHeight * font.pixelSize();
    const qreal left = inner.left() + EqualsWidth(font) * LineStart;
    return { left, inner.top() + static_cast<qreal>(Steps(problem)) * line, inner.right() - left,
        line };
}

} // namespace stepwise_painter
