// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_painter.h"

#include "app/window_font.h"
#include "core/worksheet_comparison.h"
#include "worksheet/fraction_painter.h"
#include "worksheet/nominal_widths.h"
#include "worksheet/stepwise_painter.h"
#include "worksheet/vertical_painter.h"
#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

using namespace design_layout;
using numora::worksheet::ExactNumber;
using numora::worksheet::Operation;
using numora::worksheet::Problem;
using numora::worksheet::ProblemKind;

// Heights in ems: a row of the kinds written on one line.
constexpr qreal RowHeight = 2;
constexpr qreal AnswerRowHeight = 1.8;
// Room to write a short answer after "=".
constexpr qreal AnswerRoom = 2.5;
// The answer's line after "=": a little apart from it, and just below the digits' baseline.
constexpr qreal AnswerLineGap = 0.15;
constexpr qreal AnswerLineDrop = 0.55;
// A remainder's line after "……", and the quotient's before it: room for two digits by hand.
constexpr qreal RemainderLine = 1.6;
const QString RemainderDots = QStringLiteral("……");
// An answer written on a line reaches this far above the row's middle, and a little below the line.
constexpr qreal WritingAbove = 1;
constexpr qreal WritingBelow = 0.25;
// Brackets and a ○ stand on the row's middle; what is written in them too.
constexpr qreal MarkedHalfHeight = 0.8;

QString PrintedProblem(const Problem& problem)
{
    // The blank is wide enough to write two or three digits in; a comparison's ○ stands apart
    // from its sides.
    QString text = QString::fromStdString(numora::worksheet::ProblemText(problem));
    if (text.contains(u'（'))
        text.replace(QStringLiteral("（ ）"), QStringLiteral("（　　）"));
    if (text.contains(u'○'))
        text.replace(QStringLiteral("○"), QStringLiteral(" ○ "));
    return text;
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
// ems within the type's rounding. A page's problems are written and measured once each: laying a
// page out and painting it ask for the same texts several times.
class Measure
{
public:
    explicit Measure(NominalWidths* widths)
        : m_widths(widths ? widths : &m_own.emplace())
    { }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    qreal width(const QString& text) const { return (*m_widths)(text); }
    const QString& printed(const Problem& problem) const
    {
        return Written(m_printed, problem, PrintedProblem);
    }
    const QString& answer(const Problem& problem) const
    {
        return Written(m_answers, problem, PrintedAnswer);
    }
    qreal digit() const { return width(QStringLiteral("0")); }
    qreal stepwiseWidth(const Problem& problem, bool withAnswers) const
    {
        return stepwise_painter::CellWidth(
            problem, withAnswers, m_widths->metrics(), NominalFontSize);
    }

private:
    using Texts = std::unordered_map<const Problem*, QString>;
    static const QString& Written(
        Texts& texts, const Problem& problem, QString (*write)(const Problem&))
    {
        auto [text, added] = texts.try_emplace(&problem);
        if (added)
            text->second = write(problem);
        return text->second;
    }

    std::optional<NominalWidths> m_own;
    NominalWidths* m_widths;
    mutable Texts m_printed;
    mutable Texts m_answers;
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

bool HasRemainderLine(const PageSection& section, const Problem& problem)
{
    return section.remainders && problem.operations.size() == 1
        && problem.operations[0] == Operation::Divide;
}

// The room after a 口算 problem's "=": its answer, a remainder included, and a digit to spare;
// in a section of remainders, two lines with "……" between them.
qreal AnswerWidth(const PageSection& section, const Problem& problem, const Measure& measure)
{
    const QString answer = measure.answer(problem).mid(measure.printed(problem).size());
    qreal width = std::max(AnswerRoom, measure.width(answer) + measure.digit());
    if (HasRemainderLine(section, problem))
        width
            = std::max(width, 2 * RemainderLine + measure.width(RemainderDots) + 3 * AnswerLineGap);
    return width;
}

SectionNeeds Needs(const PageSection& section, const Measure& measure)
{
    SectionNeeds needs { !section.heading.isEmpty(), section.columns,
        static_cast<int>(section.problems.size()), RowHeight, 0 };
    qreal problemWidth = 0;
    qreal answerWidth = AnswerRoom;
    if (section.withAnswers)
        needs.rowHeight = AnswerRowHeight;
    qreal fractionWidth = 0;
    for (const auto* problems : { &section.problems, &section.largest })
        for (const Problem& problem : *problems) {
            if (problem.fractions) {
                needs.rowHeight = std::max(needs.rowHeight, FractionRowHeight);
                fractionWidth
                    = std::max(fractionWidth, FractionProblemWidth(problem, section.withAnswers));
                continue;
            }
            if (section.kind == ProblemKind::Stepwise) {
                needs.rowHeight = std::max(needs.rowHeight, stepwise_painter::CellHeight(problem));
                needs.cellWidth = std::max(
                    needs.cellWidth, measure.stepwiseWidth(problem, section.withAnswers));
            } else if (section.withAnswers && DrawnWithAnswer(section, problem)) {
                const QSizeF cell = VerticalCell(section, problem, measure);
                needs.cellWidth = std::max(needs.cellWidth, cell.width());
                needs.rowHeight = std::max(needs.rowHeight, cell.height());
            } else if (section.withAnswers && section.kind != ProblemKind::Result) {
                needs.cellWidth = std::max(needs.cellWidth, measure.width(measure.answer(problem)));
            } else if (section.kind == ProblemKind::Vertical) {
                const QSizeF cell = VerticalCell(section, problem, measure);
                needs.cellWidth = std::max(needs.cellWidth, cell.width());
                needs.rowHeight = std::max(needs.rowHeight, cell.height());
            } else if (section.kind == ProblemKind::Compare) {
                // Room in the ○ for the sign is the ○ itself.
                problemWidth = std::max(problemWidth, measure.width(measure.printed(problem)));
            } else {
                problemWidth = std::max(problemWidth, measure.width(measure.printed(problem)));
                answerWidth = std::max(answerWidth, AnswerWidth(section, problem, measure));
            }
        }
    // A 口算 problem stands in the same place on its answer page, its answer on the line.
    if (section.kind == ProblemKind::Result)
        needs.cellWidth = problemWidth + answerWidth;
    else if ((section.kind == ProblemKind::Blank || section.kind == ProblemKind::Compare)
        && !section.withAnswers)
        needs.cellWidth = problemWidth;
    needs.cellWidth = std::max(needs.cellWidth, fractionWidth);
    return needs;
}

std::vector<SectionNeeds> AllNeeds(const std::vector<PageSection>& sections, const Measure& measure)
{
    std::vector<SectionNeeds> needs;
    for (const PageSection& section : sections)
        needs.push_back(Needs(section, measure));
    return needs;
}

// What a section's cells share: the widest problem, so that the "=" of a column stand in a
// line, the places of its 竖式, so that their units do, and the answer lines' length (in ems).
struct SectionMeasures
{
    qreal problemWidth = 0;
    qreal answerWidth = AnswerRoom;
    vertical_painter::Places places;
};

SectionMeasures MeasureSection(const PageSection& section, const Measure& measure)
{
    SectionMeasures measures;
    for (const Problem& problem : section.problems) {
        measures.problemWidth
            = std::max(measures.problemWidth, measure.width(measure.printed(problem)));
        vertical_painter::Widen(measures.places, problem);
    }
    // Every sheet of a design has answer lines of one length, as long as its longest answer needs.
    for (const auto* problems : { &section.problems, &section.largest })
        for (const Problem& problem : *problems)
            measures.answerWidth
                = std::max(measures.answerWidth, AnswerWidth(section, problem, measure));
    return measures;
}

// The lines after a 口算 problem's "=": one for the answer, or the quotient's, "……" and the
// remainder's.
struct ResultLines
{
    QLineF answer;
    QRectF dots; // empty without a remainder
    QLineF remainder;
};

ResultLines ResultLinesOf(const QRectF& inner, qreal em, qreal problemWidth, qreal answerWidth,
    qreal dotsWidth, bool remainder)
{
    const qreal left = inner.left() + problemWidth + AnswerLineGap * em;
    const qreal right = std::min(inner.left() + problemWidth + answerWidth, inner.right());
    const qreal lineY = inner.center().y() + AnswerLineDrop * em;
    if (!remainder)
        return { QLineF(left, lineY, right, lineY), {}, {} };
    const qreal gap = AnswerLineGap * em;
    const qreal each = (right - left - dotsWidth - 2 * gap) / 2;
    const QRectF dots(left + each + gap, inner.top(), dotsWidth, inner.height());
    return { QLineF(left, lineY, left + each, lineY), dots,
        QLineF(dots.right() + gap, lineY, right, lineY) };
}

// Where an answer written on `line` stands.
QRectF WritingOn(const QLineF& line, const QRectF& inner, qreal em)
{
    const qreal top = inner.center().y() - WritingAbove * em;
    return { line.x1(), top, line.dx(), line.y1() + WritingBelow * em - top };
}

// A 口算 problem right-aligned on its "=", then the line to write the answer on, as the window's
// practice sheet prints it; an answer page writes the answer on that line.
void DrawResultProblem(QPainter& painter, const QRectF& inner, const Problem& problem,
    const Measure& measure, qreal problemWidth, const ResultLines& lines, bool withAnswer)
{
    const QString& printed = measure.printed(problem);
    painter.drawText(QRectF(inner.left(), inner.top(), problemWidth, inner.height()),
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, printed);
    const QPen textPen = painter.pen();
    painter.setPen(QPen(Qt::black, worksheet_layout::RuleWidth));
    painter.drawLine(lines.answer);
    if (!lines.dots.isEmpty() && !withAnswer)
        painter.drawLine(lines.remainder);
    painter.setPen(textPen);
    if (!lines.dots.isEmpty() && !withAnswer)
        painter.drawText(
            lines.dots, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, RemainderDots);
    if (withAnswer) {
        const QLineF whole
            = lines.dots.isEmpty() ? lines.answer : QLineF(lines.answer.p1(), lines.remainder.p2());
        painter.drawText(QRectF(whole.x1(), inner.top(), whole.dx(), inner.height()),
            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
            measure.answer(problem).mid(printed.size()));
    }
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

void DrawSection(QPainter& painter, const PageSection& section, const SectionPlace& place,
    int fontSize, const Measure& measure)
{
    if (!section.heading.isEmpty()) {
        painter.setFont(HeadingFont(section.heading, place.heading.width()));
        painter.drawText(
            place.heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, section.heading);
    }
    const QFont font = WindowFont(fontSize);
    painter.setFont(font);
    const SectionMeasures measures = MeasureSection(section, measure);
    const auto& places = measures.places;
    // Beside a division in the 厂 form, an answer written across stands on its dividend's line.
    const bool besideDivisions = section.withAnswers
        && std::ranges::any_of(section.problems,
            [&](const Problem& problem) { return DrawnWithAnswer(section, problem); });
    for (std::size_t i = 0; i < section.problems.size() && i < place.cells.size(); ++i) {
        const Problem& problem = section.problems[i];
        const QRectF cell = place.cells[i];
        const QRectF inner = cell.adjusted(CellInset, 0, -CellInset, 0);
        if (problem.fractions)
            DrawFractionProblem(painter, inner, problem, section.withAnswers);
        else if (section.kind == ProblemKind::Stepwise)
            stepwise_painter::Draw(painter, inner, problem, section.withAnswers);
        else if (section.withAnswers && DrawnWithAnswer(section, problem))
            vertical_painter::Paint(painter, inner, problem, places, true);
        else if (besideDivisions)
            painter.drawText(vertical_painter::DividendLine(inner, fontSize),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, measure.answer(problem));
        else if (section.kind == ProblemKind::Result)
            DrawResultProblem(painter, inner, problem, measure,
                measures.problemWidth * fontSize * 1.02,
                ResultLinesOf(inner, fontSize, measures.problemWidth * fontSize * 1.02,
                    measures.answerWidth * fontSize, measure.width(RemainderDots) * fontSize,
                    HasRemainderLine(section, problem)),
                section.withAnswers);
        else if (section.withAnswers || section.kind == ProblemKind::Blank
            || section.kind == ProblemKind::Compare)
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                section.withAnswers ? measure.answer(problem) : measure.printed(problem));
        else
            vertical_painter::Paint(painter, inner, problem, places, false);
    }
}

} // namespace

std::variant<SectionsFit, SectionsRefusal> FitPageSections(
    const std::vector<PageSection>& sections, qreal footRoom, NominalWidths* widths)
{
    return FitSections(AllNeeds(sections, Measure(widths)), footRoom);
}

namespace {

SectionsFit PlacePageSections(
    const std::vector<PageSection>& sections, const Measure& measure, qreal footRoom)
{
    const std::vector<SectionNeeds> needs = AllNeeds(sections, measure);
    auto fit = FitSections(needs, footRoom);
    // Pages are refused before they are printed when they do not fit; should one still come
    // here, it prints at the smallest size rather than not at all.
    return std::holds_alternative<SectionsFit>(fit) ? std::get<SectionsFit>(fit)
                                                    : PlaceSections(needs, MinimumFontSize);
}

// Where the pupil writes in a problem set on one line: inside the brackets of a blank, in the ○
// of a comparison.
QRectF MarkedPart(
    const QFont& font, const QRectF& inner, const QString& printed, const QString& from, int length)
{
    const QFontMetricsF metrics(font);
    const qsizetype at = printed.indexOf(from);
    const qreal em = font.pixelSize();
    const qreal left = inner.left() + metrics.horizontalAdvance(printed.left(at));
    const qreal width = metrics.horizontalAdvance(printed.mid(at, length));
    return { left, inner.center().y() - MarkedHalfHeight * em, width, 2 * MarkedHalfHeight * em };
}

} // namespace

std::vector<PageAnswerPlace> PageAnswerPlaces(
    const std::vector<PageSection>& sections, qreal footRoom)
{
    const Measure measure(nullptr);
    const SectionsFit fit = PlacePageSections(sections, measure, footRoom);
    const QFont font = WindowFont(fit.fontSize);
    const qreal em = fit.fontSize;
    std::vector<PageAnswerPlace> answers;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const PageSection& section = sections[s];
        const SectionMeasures measures = MeasureSection(section, measure);
        const auto& cells = fit.sections[s].cells;
        for (std::size_t i = 0; i < section.problems.size() && i < cells.size(); ++i) {
            const Problem& problem = section.problems[i];
            const QRectF inner = cells[i].adjusted(CellInset, 0, -CellInset, 0);
            const auto add = [&](const QRectF& place, int part) {
                answers.push_back({ place, s, i, part });
            };
            if (problem.fractions) {
                add(FractionAnswerRoom(font, inner, problem), 0);
            } else if (section.kind == ProblemKind::Stepwise) {
                add(stepwise_painter::ResultLine(font, inner, problem), 0);
            } else if (section.kind == ProblemKind::Result) {
                const qreal problemWidth = measures.problemWidth * em * 1.02;
                const ResultLines lines
                    = ResultLinesOf(inner, em, problemWidth, measures.answerWidth * em,
                        measure.width(RemainderDots) * em, HasRemainderLine(section, problem));
                add(WritingOn(lines.answer, inner, em), 0);
                if (!lines.dots.isEmpty())
                    add(WritingOn(lines.remainder, inner, em), 1);
            } else if (section.kind == ProblemKind::Blank) {
                add(MarkedPart(font, inner, measure.printed(problem), QStringLiteral("（"), 4), 0);
            } else if (section.kind == ProblemKind::Compare) {
                add(MarkedPart(font, inner, measure.printed(problem), QStringLiteral("○"), 1), 0);
            } else {
                const bool remainder = problem.operations.size() == 1
                    && problem.operations[0] == Operation::Divide && problem.remainder != 0;
                const auto rooms = vertical_painter::AnswerRooms(
                    font, inner, problem, measures.places, remainder);
                for (std::size_t part = 0; part < rooms.size(); ++part)
                    add(rooms[part], static_cast<int>(part));
            }
        }
    }
    return answers;
}

void PaintPageSections(QPainter& painter, const std::vector<PageSection>& sections, qreal footRoom,
    NominalWidths* widths)
{
    const Measure measure(widths);
    const SectionsFit places = PlacePageSections(sections, measure, footRoom);
    painter.save();
    for (std::size_t i = 0; i < sections.size(); ++i)
        DrawSection(painter, sections[i], places.sections[i], places.fontSize, measure);
    painter.restore();
}

namespace {

// Space between a header field's caption and its line, and after the line.
struct FieldSpacing
{
    int fontSize;
    qreal captionGap;
    qreal fieldGap;
};
constexpr FieldSpacing UsualFieldSpacing { worksheet_layout::NameLineFontSize, 20, 40 };
// Seven fields take smaller type and closer spacing to leave room to write on every line.
constexpr FieldSpacing TightFieldSpacing { 42, 10, 30 };
constexpr qreal ShortestFieldLine = 120;
// A line of weight 1 is never longer than this: a header of one or two fields stays short.
constexpr qreal LongestFieldLine = 300;
constexpr qreal TitleGap = 30;

// A name takes the longest line, a parent's signature a longer one than a number does.
qreal LineWeight(const QString& caption)
{
    if (caption == QStringLiteral("姓名"))
        return 2;
    if (caption == QStringLiteral("家长签字"))
        return 1.5;
    return 1;
}

// Each field's line length, sharing what the captions and gaps leave of the page's width.
std::vector<qreal> FieldLines(const QStringList& captions, const FieldSpacing& spacing)
{
    const QFontMetricsF metrics(WindowFont(spacing.fontSize));
    qreal free = worksheet_layout::DesignSize.width();
    qreal weights = 0;
    for (const QString& caption : captions) {
        free -= metrics.horizontalAdvance(caption) + spacing.captionGap + spacing.fieldGap;
        weights += LineWeight(caption);
    }
    std::vector<qreal> lines;
    for (const QString& caption : captions)
        lines.push_back(LineWeight(caption) * std::min(free / weights, LongestFieldLine));
    return lines;
}

} // namespace

qreal TitleWidth(int sheetNumber)
{
    const qreal width = worksheet_layout::TitleRect().width();
    if (sheetNumber <= 0)
        return width;
    const qreal number = QFontMetricsF(WindowFont(worksheet_layout::NameLineFontSize))
                             .horizontalAdvance(QStringLiteral("第%1张").arg(sheetNumber));
    return width - 2 * (number + TitleGap);
}

QFont TitleFont(const QString& title, int sheetNumber)
{
    const int usual = worksheet_layout::TitleFontSize;
    QFont font = WindowFont(usual);
    const qreal width = TitleWidth(sheetNumber);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(title);
    if (advance > width && width > 0) {
        // Hinting may make the smaller type a little wider than its scale: shrink until it fits.
        int size = std::max(1, static_cast<int>(std::floor(usual * width / advance)));
        font.setPixelSize(size);
        while (size > 1 && QFontMetricsF(font).horizontalAdvance(title) > width)
            font.setPixelSize(--size);
    }
    return font;
}

void PaintHeaderFields(QPainter& painter, const QStringList& captions)
{
    if (captions.isEmpty())
        return;
    FieldSpacing spacing = UsualFieldSpacing;
    std::vector<qreal> lines = FieldLines(captions, spacing);
    if (*std::ranges::min_element(lines) < ShortestFieldLine) {
        spacing = TightFieldSpacing;
        lines = FieldLines(captions, spacing);
    }
    painter.save();
    painter.setFont(WindowFont(spacing.fontSize));
    const QRectF row = worksheet_layout::NameFieldRect(0);
    qreal left = 0;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        QRectF caption;
        painter.drawText(
            QRectF(left, row.top(), worksheet_layout::DesignSize.width() - left, row.height()),
            Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, captions[i], &caption);
        const qreal lineLeft = caption.right() + spacing.captionGap;
        const qreal lineRight = lineLeft + lines[static_cast<std::size_t>(i)];
        painter.setPen(QPen(Qt::black, worksheet_layout::RuleWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(lineLeft, row.bottom()), QPointF(lineRight, row.bottom()));
        painter.setPen(Qt::black);
        left = lineRight + spacing.fieldGap;
    }
    painter.restore();
}
