// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_painter.h"

#include "app/window_font.h"
#include "core/worksheet_comparison.h"
#include "worksheet/vertical_painter.h"
#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

using namespace design_layout;
using numora::worksheet::Operation;
using numora::worksheet::Problem;
using numora::worksheet::ProblemKind;

// Heights in ems: a row of the kinds written on one line.
constexpr qreal RowHeight = 2;
constexpr qreal AnswerRowHeight = 1.8;
// Room to write a short answer after "=".
constexpr qreal AnswerRoom = 2.5;

QString PrintedProblem(const Problem& problem)
{
    // The blank is wide enough to write two or three digits in; a comparison's ○ stands apart
    // from its sides.
    return QString::fromStdString(numora::worksheet::ProblemText(problem))
        .replace(QStringLiteral("（ ）"), QStringLiteral("（　　）"))
        .replace(QStringLiteral("○"), QStringLiteral(" ○ "));
}

QString PrintedAnswer(const Problem& problem)
{
    if (problem.kind == ProblemKind::Compare) {
        const QString sign = QString::fromUtf8(numora::worksheet::ComparisonSymbol(
            numora::worksheet::Compare(problem.answer, problem.rightAnswer)));
        return QString::fromStdString(numora::worksheet::ProblemText(problem))
            .replace(QStringLiteral("○"), QLatin1Char(' ') + sign + QLatin1Char(' '));
    }
    return QString::fromStdString(numora::worksheet::AnswerText(problem));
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

// A 竖式 that the answer page draws as on the sheet, its answer in place, rather than across.
bool DrawnWithAnswer(const PageSection& section, const Problem& problem)
{
    return section.kind == ProblemKind::Vertical
        && vertical_painter::FormOf(problem) == vertical_painter::Form::LongDivision;
}

QSizeF VerticalCell(const PageSection& section, const Problem& problem, const Measure& measure)
{
    return vertical_painter::CellSize(
        problem, [&measure](const QString& text) { return measure.width(text); },
        section.withAnswers);
}

SectionNeeds Needs(const PageSection& section, const Measure& measure)
{
    SectionNeeds needs { !section.heading.isEmpty(), section.columns,
        static_cast<int>(section.problems.size()), RowHeight, 0 };
    qreal problemWidth = 0;
    qreal answerWidth = AnswerRoom;
    std::vector<Problem> measured = section.problems;
    measured.insert(measured.end(), section.largest.begin(), section.largest.end());
    if (section.withAnswers)
        needs.rowHeight = AnswerRowHeight;
    for (const Problem& problem : measured) {
        if (section.withAnswers && DrawnWithAnswer(section, problem)) {
            const QSizeF cell = VerticalCell(section, problem, measure);
            needs.cellWidth = std::max(needs.cellWidth, cell.width());
            needs.rowHeight = std::max(needs.rowHeight, cell.height());
        } else if (section.withAnswers) {
            needs.cellWidth = std::max(needs.cellWidth, measure.width(PrintedAnswer(problem)));
        } else if (section.kind == ProblemKind::Vertical) {
            const QSizeF cell = VerticalCell(section, problem, measure);
            needs.cellWidth = std::max(needs.cellWidth, cell.width());
            needs.rowHeight = std::max(needs.rowHeight, cell.height());
        } else if (section.kind == ProblemKind::Compare) {
            // Room in the ○ for the sign is the ○ itself.
            problemWidth = std::max(problemWidth, measure.width(PrintedProblem(problem)));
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
    else if ((section.kind == ProblemKind::Blank || section.kind == ProblemKind::Compare)
        && !section.withAnswers)
        needs.cellWidth = problemWidth;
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
    vertical_painter::Places places;
    for (const Problem& problem : section.problems) {
        problemWidth = std::max(problemWidth, measure.width(PrintedProblem(problem)));
        vertical_painter::Widen(places, problem);
    }
    // Beside a division in the 厂 form, an answer written across stands on its dividend's line.
    const bool besideDivisions = section.withAnswers
        && std::ranges::any_of(section.problems,
            [&](const Problem& problem) { return DrawnWithAnswer(section, problem); });
    for (std::size_t i = 0; i < section.problems.size() && i < place.cells.size(); ++i) {
        const Problem& problem = section.problems[i];
        const QRectF cell = place.cells[i];
        const QRectF inner = cell.adjusted(CellInset, 0, -CellInset, 0);
        if (section.withAnswers && DrawnWithAnswer(section, problem))
            vertical_painter::Paint(painter, inner, problem, places, true);
        else if (besideDivisions)
            painter.drawText(vertical_painter::DividendLine(inner, fontSize),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, PrintedAnswer(problem));
        else if (section.withAnswers || section.kind == ProblemKind::Blank
            || section.kind == ProblemKind::Compare)
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                section.withAnswers ? PrintedAnswer(problem) : PrintedProblem(problem));
        else if (section.kind == ProblemKind::Result)
            painter.drawText(
                QRectF(inner.left(), inner.top(), problemWidth * fontSize * 1.02, inner.height()),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, PrintedProblem(problem));
        else
            vertical_painter::Paint(painter, inner, problem, places, false);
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
