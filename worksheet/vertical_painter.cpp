// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/vertical_painter.h"

#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace vertical_painter {

namespace {

using numora::worksheet::ExactNumber;
using numora::worksheet::Operation;
using numora::worksheet::Problem;

// Heights in ems: a written line, the gap under a rule.
constexpr qreal LineHeight = 1.5;
constexpr qreal RuleGap = 0.4;
// Lines left free under a problem written across for its working.
constexpr int WorkingLines = 4;
// Room to write a short answer after "=" of a problem written across.
constexpr qreal AnswerRoom = 2.5;
// The 厂 of a division: the room its curve takes between the divisor and the dividend, and the
// line's reach beyond the dividend's last digit, in ems.
constexpr qreal BracketRoom = 0.55;
constexpr qreal LineReach = 0.3;

QString NumberText(const ExactNumber& value)
{
    return QString::fromStdString(value.text());
}

int Digits(const ExactNumber& value)
{
    return static_cast<int>(NumberText(value).size());
}

// The part of a number's text from its point on, ".25" of "3.25"; empty for a whole number.
QString DecimalPart(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? QString() : text.mid(point);
}

// Whether a stacked 竖式 lines its numbers up at the decimal point: sums and differences of
// decimals do; a product lines up its last digits, as a whole number's.
bool AlignsPoints(const Problem& problem)
{
    return std::ranges::all_of(problem.operations, [](Operation operation) {
        return operation == Operation::Add || operation == Operation::Subtract;
    }) && std::ranges::any_of(problem.operands, [](const ExactNumber& n) { return !n.isWhole(); });
}

// The digits of a product's multiplier as it is worked: 1.5 as 15, 0.3 as 3.
int MultiplierDigits(const Problem& problem)
{
    QString digits = NumberText(problem.operands[1]).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return static_cast<int>(digits.size());
}

// A product's multiplier of two digits or more: one line per partial product, then the product.
bool PartialProducts(const Problem& problem)
{
    return problem.operations.size() == 1 && problem.operations[0] == Operation::Multiply
        && MultiplierDigits(problem) >= 2;
}

// One place per digit of the longest number; with the points aligned, the longest whole part
// and the longest decimal part.
int StackDigits(const Problem& problem)
{
    std::vector<ExactNumber> numbers = problem.operands;
    numbers.push_back(problem.answer);
    int digits = 0;
    int wholeDigits = 0;
    int decimalDigits = 0;
    for (const ExactNumber& number : numbers) {
        const QString text = NumberText(number);
        const auto decimals = static_cast<int>(DecimalPart(text).size());
        digits = std::max(digits, static_cast<int>(text.size()));
        wholeDigits = std::max(wholeDigits, static_cast<int>(text.size()) - decimals);
        decimalDigits = std::max(decimalDigits, decimals);
    }
    return AlignsPoints(problem) ? wholeDigits + decimalDigits : digits;
}

// The stack's width in ems: the sign's place, then one place per digit.
qreal StackWidth(int digits, qreal digit)
{
    return (digits + 1.5) * digit;
}

// The divisor, the 厂 and the dividend under its line, in ems.
qreal DivisionWidth(int divisor, int dividend, qreal digit)
{
    return divisor * digit + BracketRoom + dividend * digit + LineReach;
}

QString Across(const Problem& problem)
{
    return QString::fromStdString(numora::worksheet::ProblemText(problem));
}

void DrawRule(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.save();
    painter.setPen(QPen(Qt::black, worksheet_layout::RuleWidth));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.restore();
}

// The rules' heights: under the numbers, and with partial products a line for each of them, then
// the second rule; the answer is written under the last.
std::vector<qreal> StackRules(const QRectF& cell, const Problem& problem, qreal em)
{
    const qreal line = LineHeight * em;
    qreal top = cell.top() + static_cast<qreal>(problem.operands.size()) * line;
    std::vector<qreal> rules { top + RuleGap * em / 2 };
    if (PartialProducts(problem)) {
        top += RuleGap * em + MultiplierDigits(problem) * line;
        rules.push_back(top + RuleGap * em / 2);
    }
    return rules;
}

void PaintStacked(QPainter& painter, const QRectF& cell, const Problem& problem, int places)
{
    const qreal em = painter.font().pixelSize();
    const qreal digit = QFontMetricsF(painter.font()).horizontalAdvance(QStringLiteral("0"));
    const qreal line = LineHeight * em;
    const qreal width = (places + 1.5) * digit;
    const qreal left = cell.left();
    qreal top = cell.top();
    // Decimals stand with their points in one column: a number of fewer places keeps the room of
    // the missing ones free on its right.
    const QFontMetricsF metrics(painter.font());
    qreal widestDecimals = 0;
    if (AlignsPoints(problem)) {
        for (const ExactNumber& operand : problem.operands)
            widestDecimals = std::max(
                widestDecimals, metrics.horizontalAdvance(DecimalPart(NumberText(operand))));
    }
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        const QRectF place(left, top, width, line);
        const QString number = NumberText(problem.operands[i]);
        const qreal shift = widestDecimals == 0
            ? 0
            : widestDecimals - metrics.horizontalAdvance(DecimalPart(number));
        painter.drawText(
            place.adjusted(0, 0, -shift, 0), Qt::AlignRight | Qt::AlignVCenter, number);
        if (i > 0)
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromUtf8(numora::worksheet::OperationSymbol(problem.operations[i - 1])));
        top += line;
    }
    for (const qreal rule : StackRules(cell, problem, em))
        DrawRule(painter, left, left + width, rule);
}

// Where a division's parts stand in `cell`, in the units of `font`.
struct DivisionLayout
{
    qreal line;
    qreal left;
    qreal rowTop;
    qreal divisorRight;
    qreal bracket;
    qreal dividendLeft;
    qreal dividendRight;
};

DivisionLayout DivisionPlaces(const QFont& font, const QRectF& cell, const Places& places)
{
    const qreal em = font.pixelSize();
    const qreal digit = QFontMetricsF(font).horizontalAdvance(QStringLiteral("0"));
    const qreal line = LineHeight * em;
    const qreal divisorRight = cell.left() + places.divisor * digit;
    const qreal dividendLeft = divisorRight + BracketRoom * em;
    return { line, cell.left(), cell.top() + line, divisorRight, divisorRight + 0.15 * em,
        dividendLeft, dividendLeft + places.dividend * digit };
}

// The 厂: the divisor before a curve down the dividend's line, the line over the dividend, the
// quotient (on the answer page) above it, right-aligned with the dividend, and a remainder
// beside the quotient.
void PaintDivision(QPainter& painter, const QRectF& cell, const Problem& problem,
    const Places& places, bool withAnswer)
{
    const qreal em = painter.font().pixelSize();
    const auto [line, left, rowTop, divisorRight, bracket, dividendLeft, dividendRight]
        = DivisionPlaces(painter.font(), cell, places);
    const auto text = [&](qreal from, qreal to, qreal top, const QString& written, int align) {
        painter.drawText(QRectF(from, top, to - from, line), align | Qt::AlignVCenter, written);
    };
    text(left, divisorRight, rowTop, NumberText(problem.operands[1]), Qt::AlignRight);
    text(dividendLeft, dividendRight, rowTop, NumberText(problem.operands[0]), Qt::AlignRight);
    painter.save();
    painter.setPen(QPen(Qt::black, worksheet_layout::RuleWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal lineTop = rowTop + 0.08 * em;
    const qreal lineBottom = rowTop + line - 0.05 * em;
    QPainterPath curve(QPointF(bracket, lineTop));
    curve.cubicTo(QPointF(bracket + 0.3 * em, lineTop + 0.3 * line),
        QPointF(bracket + 0.3 * em, lineTop + 0.7 * line),
        QPointF(bracket - 0.05 * em, lineBottom));
    painter.drawPath(curve);
    painter.drawLine(QPointF(bracket, lineTop), QPointF(dividendRight + LineReach * em, lineTop));
    painter.restore();
    if (!withAnswer)
        return;
    text(dividendLeft, dividendRight, cell.top(), NumberText(problem.answer), Qt::AlignRight);
    if (problem.remainder != 0)
        text(dividendRight, cell.right(), cell.top(),
            QStringLiteral("……") + QString::number(problem.remainder), Qt::AlignLeft);
}

} // namespace

Form FormOf(const Problem& problem)
{
    if (!problem.brackets.empty())
        return Form::Across;
    if (problem.operations.size() == 1)
        return problem.operations[0] == Operation::Divide ? Form::LongDivision : Form::Stacked;
    return std::ranges::all_of(problem.operations,
               [](Operation operation) {
                   return operation == Operation::Add || operation == Operation::Subtract;
               })
        ? Form::Stacked
        : Form::Across;
}

void Widen(Places& places, const Problem& problem)
{
    switch (FormOf(problem)) {
    case Form::Stacked:
        places.stack = std::max(places.stack, StackDigits(problem));
        break;
    case Form::LongDivision:
        places.divisor = std::max(places.divisor, Digits(problem.operands[1]));
        places.dividend = std::max(places.dividend, Digits(problem.operands[0]));
        break;
    case Form::Across:
        break;
    }
}

QSizeF CellSize(
    const Problem& problem, const std::function<qreal(const QString&)>& width, bool withAnswer)
{
    const qreal digit = width(QStringLiteral("0"));
    switch (FormOf(problem)) {
    case Form::Stacked: {
        int lines = static_cast<int>(problem.operands.size()) + 1;
        qreal gaps = 2 * RuleGap;
        if (PartialProducts(problem)) {
            lines += MultiplierDigits(problem);
            gaps += RuleGap;
        }
        return { StackWidth(StackDigits(problem), digit), LineHeight * lines + gaps };
    }
    case Form::LongDivision: {
        qreal across
            = DivisionWidth(Digits(problem.operands[1]), Digits(problem.operands[0]), digit);
        if (withAnswer) {
            if (problem.remainder != 0)
                across += width(QStringLiteral("……")) + Digits(problem.remainder) * digit;
            return { across, LineHeight * 2 + RuleGap };
        }
        // The quotient's line, the divisor's and dividend's, then a product and a difference for
        // each digit of the quotient.
        return { across, LineHeight * (2 + 2 * Digits(problem.answer)) + RuleGap };
    }
    case Form::Across:
        break;
    }
    return { width(Across(problem)) + AnswerRoom, LineHeight * (1 + WorkingLines) };
}

QRectF DividendLine(const QRectF& cell, qreal em)
{
    return { cell.left(), cell.top() + LineHeight * em, cell.width(), LineHeight * em };
}

void Paint(QPainter& painter, const QRectF& cell, const Problem& problem, const Places& places,
    bool withAnswer)
{
    switch (FormOf(problem)) {
    case Form::Stacked:
        PaintStacked(painter, cell, problem, places.stack);
        return;
    case Form::LongDivision:
        PaintDivision(painter, cell, problem, places, withAnswer);
        return;
    case Form::Across:
        painter.drawText(
            QRectF(cell.left(), cell.top(), cell.width(), LineHeight * painter.font().pixelSize()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Across(problem));
        return;
    }
}

std::vector<QRectF> AnswerRooms(const QFont& font, const QRectF& cell, const Problem& problem,
    const Places& places, bool remainder)
{
    const qreal em = font.pixelSize();
    const qreal line = LineHeight * em;
    switch (FormOf(problem)) {
    case Form::Stacked: {
        const qreal width
            = (places.stack + 1.5) * QFontMetricsF(font).horizontalAdvance(QStringLiteral("0"));
        const qreal rule = StackRules(cell, problem, em).back();
        return { QRectF(cell.left(), rule - RuleGap * em / 2, width, line + RuleGap * em) };
    }
    case Form::LongDivision: {
        const DivisionLayout at = DivisionPlaces(font, cell, places);
        const qreal right = at.dividendRight + LineReach * em;
        // The quotient above the 厂's line, which it takes in; the remainder on the working's
        // last line.
        std::vector<QRectF> rooms { QRectF(
            at.dividendLeft, cell.top(), right - at.dividendLeft, line + 0.2 * em) };
        if (remainder) {
            const qreal last = cell.top() + (1 + 2 * Digits(problem.answer)) * line;
            rooms.emplace_back(at.dividendLeft, last, right - at.dividendLeft, line);
        }
        return rooms;
    }
    case Form::Across:
        break;
    }
    const qreal left = cell.left() + QFontMetricsF(font).horizontalAdvance(Across(problem));
    return { QRectF(left, cell.top(), std::min(AnswerRoom * em, cell.right() - left), line) };
}

} // namespace vertical_painter
