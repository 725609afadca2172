// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_painter.h"

#include "app/window_font.h"
#include "worksheet/fraction_painter.h"
#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

using namespace design_layout;
using numora::worksheet::ExactNumber;
using numora::worksheet::Operation;
using numora::worksheet::Problem;
using numora::worksheet::ProblemKind;

// Heights in ems: a written line, the gap under a 竖式's rule, a row of the other kinds.
constexpr qreal LineHeight = 1.5;
constexpr qreal RuleGap = 0.4;
constexpr qreal RowHeight = 2;
constexpr qreal AnswerRowHeight = 1.8;
// Room to write a short answer after "=".
constexpr qreal AnswerRoom = 2.5;
// Lines left free under a problem written across for its working (a division's steps).
constexpr int WorkingLines = 4;

QString PrintedProblem(const Problem& problem)
{
    // The blank is wide enough to write two or three digits in.
    return QString::fromStdString(numora::worksheet::ProblemText(problem))
        .replace(QStringLiteral("（ ）"), QStringLiteral("（　　）"));
}

QString PrintedAnswer(const Problem& problem)
{
    return QString::fromStdString(numora::worksheet::AnswerText(problem));
}

QString NumberText(const ExactNumber& value)
{
    return QString::fromStdString(value.text());
}

int Digits(const ExactNumber& value)
{
    return static_cast<int>(NumberText(value).size());
}

// A 竖式 stacks its operands when they are added and subtracted, or when two are multiplied;
// a division, or a chain with × or ÷, is written across with room below for the working.
bool Stacked(const Problem& problem)
{
    if (problem.operations.size() == 1)
        return problem.operations[0] != Operation::Divide;
    return std::ranges::all_of(problem.operations, [](Operation operation) {
        return operation == Operation::Add || operation == Operation::Subtract;
    });
}

// Measures texts in ems of the nominal size; scaled to the page's size they keep their widths in
// ems within the type's rounding.
class Measure
{
public:
    qreal width(const QString& text) const { return m_metrics.horizontalAdvance(text) / m_size; }
    qreal digit() const { return width(QStringLiteral("0")); }

private:
    qreal m_size = NominalFontSize;
    QFontMetricsF m_metrics { WindowFont(NominalFontSize) };
};

// The width of a stacked 竖式: the sign's place, then one place per digit of the longest number.
qreal StackWidth(const Problem& problem, const Measure& measure)
{
    int digits = Digits(problem.answer);
    for (const ExactNumber& operand : problem.operands)
        digits = std::max(digits, Digits(operand));
    return (digits + 1.5) * measure.digit();
}

// The lines under a stacked 竖式's rule: the answer, and a product's partial products.
int LinesBelow(const Problem& problem)
{
    if (problem.operations.size() == 1 && problem.operations[0] == Operation::Multiply
        && problem.operands[1] >= 10)
        return Digits(problem.operands[1]) + 1;
    return 1;
}

struct Cell
{
    qreal width = 0;
    qreal height = 0;
};

Cell VerticalCell(const Problem& problem, const Measure& measure)
{
    if (!Stacked(problem))
        return { measure.width(PrintedProblem(problem)) + AnswerRoom,
            LineHeight * (1 + WorkingLines) };
    const auto lines = static_cast<qreal>(problem.operands.size() + LinesBelow(problem));
    return { StackWidth(problem, measure), LineHeight * lines + 2 * RuleGap };
}

SectionNeeds Needs(const PageSection& section, const Measure& measure)
{
    SectionNeeds needs { !section.heading.isEmpty(), section.columns,
        static_cast<int>(section.problems.size()), RowHeight, 0 };
    qreal problemWidth = 0;
    qreal answerWidth = AnswerRoom;
    std::vector<Problem> measured = section.problems;
    measured.insert(measured.end(), section.largest.begin(), section.largest.end());
    qreal fractionWidth = 0;
    for (const Problem& problem : measured) {
        if (problem.fractions) {
            needs.rowHeight = std::max(needs.rowHeight, FractionRowHeight);
            fractionWidth
                = std::max(fractionWidth, FractionProblemWidth(problem, section.withAnswers));
            continue;
        }
        if (section.withAnswers) {
            needs.rowHeight = AnswerRowHeight;
            needs.cellWidth = std::max(needs.cellWidth, measure.width(PrintedAnswer(problem)));
        } else if (section.kind == ProblemKind::Vertical) {
            const Cell cell = VerticalCell(problem, measure);
            needs.cellWidth = std::max(needs.cellWidth, cell.width);
            needs.rowHeight = std::max(needs.rowHeight, cell.height);
        } else {
            const QString printed = PrintedProblem(problem);
            problemWidth = std::max(problemWidth, measure.width(printed));
            // The answer written after "=", a remainder included, and a digit's room to spare.
            const QString answer = PrintedAnswer(problem).mid(printed.size());
            answerWidth = std::max(answerWidth, measure.width(answer) + measure.digit());
        }
    }
    if (section.kind == ProblemKind::Result && !section.withAnswers)
        needs.cellWidth = problemWidth + answerWidth;
    else if (section.kind == ProblemKind::Blank && !section.withAnswers)
        needs.cellWidth = problemWidth;
    needs.cellWidth = std::max(needs.cellWidth, fractionWidth);
    return needs;
}

std::vector<SectionNeeds> AllNeeds(const std::vector<PageSection>& sections)
{
    const Measure measure;
    std::vector<SectionNeeds> needs;
    for (const PageSection& section : sections)
        needs.push_back(Needs(section, measure));
    return needs;
}

void DrawStacked(QPainter& painter, const QRectF& cell, const Problem& problem, qreal stackWidth)
{
    const qreal line = LineHeight * painter.font().pixelSize();
    const qreal left = cell.left() + CellInset;
    const qreal right = left + stackWidth;
    qreal top = cell.top();
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        const QRectF place(left, top, stackWidth, line);
        painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter, NumberText(problem.operands[i]));
        if (i > 0)
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromUtf8(numora::worksheet::OperationSymbol(problem.operations[i - 1])));
        top += line;
    }
    const qreal ruleTop = top + RuleGap * painter.font().pixelSize() / 2;
    painter.save();
    painter.setPen(QPen(Qt::black, worksheet_layout::RuleWidth));
    painter.drawLine(QPointF(left, ruleTop), QPointF(right, ruleTop));
    painter.restore();
}

} // namespace

QFont HeadingFont(const QString& heading, qreal width)
{
    QFont font = WindowFont(HeadingFontSize);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(heading);
    if (advance > width && width > 0)
        font.setPixelSize(
            std::max(1, static_cast<int>(std::floor(HeadingFontSize * width / advance))));
    return font;
}

namespace {

void DrawSection(
    QPainter& painter, const PageSection& section, const SectionPlace& place, int fontSize)
{
    if (!section.heading.isEmpty()) {
        painter.setFont(HeadingFont(section.heading, place.heading.width()));
        painter.drawText(
            place.heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, section.heading);
    }
    const Measure measure;
    const QFont font = WindowFont(fontSize);
    painter.setFont(font);
    // The widest problem and 竖式 of the section, so that the "=" of a column stand in a line
    // and so do the units of its 竖式.
    qreal problemWidth = 0;
    qreal stackWidth = 0;
    for (const Problem& problem : section.problems) {
        problemWidth = std::max(problemWidth, measure.width(PrintedProblem(problem)));
        if (Stacked(problem))
            stackWidth = std::max(stackWidth, StackWidth(problem, measure));
    }
    const qreal line = LineHeight * fontSize;
    for (std::size_t i = 0; i < section.problems.size() && i < place.cells.size(); ++i) {
        const Problem& problem = section.problems[i];
        const QRectF cell = place.cells[i];
        const QRectF inner = cell.adjusted(CellInset, 0, -CellInset, 0);
        if (problem.fractions)
            DrawFractionProblem(painter, inner, problem, section.withAnswers);
        else if (section.withAnswers || section.kind == ProblemKind::Blank)
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                section.withAnswers ? PrintedAnswer(problem) : PrintedProblem(problem));
        else if (section.kind == ProblemKind::Result)
            painter.drawText(
                QRectF(inner.left(), inner.top(), problemWidth * fontSize * 1.02, inner.height()),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, PrintedProblem(problem));
        else if (Stacked(problem))
            DrawStacked(painter, cell, problem, stackWidth * fontSize);
        else
            painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), line),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, PrintedProblem(problem));
    }
}

} // namespace

std::variant<SectionsFit, SectionsRefusal> FitPageSections(const std::vector<PageSection>& sections)
{
    return FitSections(AllNeeds(sections));
}

void PaintPageSections(QPainter& painter, const std::vector<PageSection>& sections)
{
    const std::vector<SectionNeeds> needs = AllNeeds(sections);
    auto fit = FitSections(needs);
    // Pages are refused before they are printed when they do not fit; should one still come
    // here, it prints at the smallest size rather than not at all.
    const SectionsFit places = std::holds_alternative<SectionsFit>(fit)
        ? std::get<SectionsFit>(fit)
        : PlaceSections(needs, MinimumFontSize);
    painter.save();
    for (std::size_t i = 0; i < sections.size(); ++i)
        DrawSection(painter, sections[i], places.sections[i], places.fontSize);
    painter.restore();
}
