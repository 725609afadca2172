// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_painter.h"

#include "app/window_font.h"
#include "worksheet/design_painter.h"
#include "worksheet/qr_symbol.h"
#include "worksheet/sheet_marks.h"
#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

using namespace worksheet_layout;

const QStringList NameFieldCaptions { QStringLiteral("姓名"), QStringLiteral("日期"),
    QStringLiteral("用时"), QStringLiteral("得分") };

QPen LinePen(qreal width)
{
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void DrawHeader(QPainter& painter, const WorksheetPage& page)
{
    // A long title is set smaller rather than running into 第N张 beside it.
    if (!page.title.isEmpty()) {
        painter.setFont(TitleFont(page.title, page.sheetNumber));
        painter.drawText(TitleRect(), Qt::AlignCenter | Qt::TextSingleLine, page.title);
    }
    if (page.sheetNumber > 0) {
        painter.setFont(WindowFont(NameLineFontSize));
        painter.drawText(TitleRect(), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("第%1张").arg(page.sheetNumber));
    }
    if (page.nameLines && !page.sections.empty()) {
        PaintHeaderFields(painter, page.fields);
    } else if (page.nameLines) {
        painter.setFont(WindowFont(NameLineFontSize));
        for (int field = 0; field < NameFieldCaptions.size(); ++field) {
            const QRectF rect = NameFieldRect(field);
            QRectF captionRect;
            painter.drawText(
                rect, Qt::AlignLeft | Qt::AlignBottom, NameFieldCaptions[field], &captionRect);
            painter.setPen(LinePen(RuleWidth));
            painter.drawLine(QPointF(captionRect.right() + 20, rect.bottom()),
                QPointF(rect.right() - 40, rect.bottom()));
            painter.setPen(Qt::black);
        }
    }
    painter.setPen(LinePen(RuleWidth));
    painter.drawLine(QPointF(0, RuleTop()), QPointF(DesignSize.width(), RuleTop()));
    painter.setPen(Qt::black);
}

// A tick and a cross differ in shape, so the marks read as well in black and white as in colour.
void DrawMark(QPainter& painter, const QRectF& rect, WorksheetPage::Mark mark)
{
    if (mark == WorksheetPage::Mark::None)
        return;
    painter.setPen(LinePen(MarkPenWidth));
    if (mark == WorksheetPage::Mark::Right) {
        QPainterPath tick;
        tick.moveTo(rect.left() + 5, rect.top() + rect.height() * 0.55);
        tick.lineTo(rect.left() + rect.width() * 0.38, rect.bottom() - 6);
        tick.lineTo(rect.right() - 3, rect.top() + 5);
        painter.drawPath(tick);
    } else {
        const QRectF cross = rect.adjusted(8, 10, -8, -10);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
    painter.setPen(Qt::black);
}

// Paper writes the signs as pupils learn them; the window keeps the keyboard's * and /.
QString PaperText(QString problem)
{
    return problem.replace(u'*', QStringLiteral("×")).replace(u'/', QStringLiteral("÷"));
}

qreal WidestAdvance(const QFont& font, const auto& texts)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// One type size for every row of the page, the largest at which its widest problem and widest
// answer both fit: shrinking each row alone printed long problems at 6 pt beside large short ones.
RowFit PageRowFit(const std::array<QString, numora::SheetProblemCount>& problems,
    const std::array<QString, numora::SheetProblemCount>& answers)
{
    const auto widest = [&](int fontSize) {
        const QFont font = WindowFont(fontSize);
        return std::pair { WidestAdvance(font, problems), WidestAdvance(font, answers) };
    };
    const auto [problem, answer] = widest(ProblemFontSize);
    // The guess scales the advances linearly; hinting may make the true ones a little wider.
    int fontSize = std::min(EstimatedRowFontSize(problem, answer) + 1, ProblemFontSize);
    for (; fontSize > 1; --fontSize) {
        const auto [problemAdvance, answerAdvance] = widest(fontSize);
        if (const auto fit = FitRows(fontSize, problemAdvance, answerAdvance))
            return *fit;
    }
    return RowFit { fontSize, 0 };
}

// The answer's line stands this far below its text; a handwritten answer may reach this far
// below the line.
constexpr qreal AnswerLineDrop = 8;
constexpr qreal WritingBelowLine = 15;

RowFit PaperRowFit(const std::array<QString, numora::SheetProblemCount>& problems,
    const std::array<QString, numora::SheetProblemCount>& answers)
{
    std::array<QString, numora::SheetProblemCount> printed;
    std::ranges::transform(problems, printed.begin(), PaperText);
    return PageRowFit(printed, answers);
}

void DrawRows(QPainter& painter, const WorksheetPage& page)
{
    std::array<QString, numora::SheetProblemCount> problems;
    std::ranges::transform(page.problems, problems.begin(), PaperText);
    const RowFit fit = PageRowFit(problems, page.answers);
    painter.setFont(WindowFont(fit.fontSize));
    for (int row = 1; row <= numora::SheetProblemCount; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        painter.drawText(ProblemRect(row, fit),
            Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, problems[index]);
        // The line under the answer leaves room to write it by hand.
        const QRectF answer = AnswerRect(row, fit);
        painter.setPen(LinePen(RuleWidth));
        painter.drawLine(answer.bottomLeft() + QPointF(0, AnswerLineDrop),
            answer.bottomRight() + QPointF(0, AnswerLineDrop));
        painter.setPen(Qt::black);
        painter.drawText(answer.adjusted(AnswerPadding, 0, -AnswerPadding, 0),
            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, page.answers[index]);
        DrawMark(painter, MarkRect(row), page.marks[index]);
    }
}

// Page units are tenths of a millimetre from the margin's corner.
constexpr qreal UnitsPerMillimetre = 10;
// A QR code's smallest module and its least side; the sections end this far above the page
// number's foot (design_layout's ContentHeight) and stay this far above the code.
constexpr qreal QrModule = 4;
constexpr qreal QrSmallest = 150;
constexpr qreal SectionsEnd = 20;
constexpr qreal QrClearance = 10;
// Between the code and the bottom-right square: the quiet room both need to be found.
constexpr qreal QrGapToMark = 30;
constexpr qreal PaperNumberGap = 30;

QPointF FromPaper(qreal x, qreal y)
{
    return { (x - PageMarginMillimetres) * UnitsPerMillimetre,
        (y - PageMarginMillimetres) * UnitsPerMillimetre };
}

// The four solid squares, in the margins: a photo is straightened by them.
void DrawCornerSquares(QPainter& painter)
{
    const qreal side = sheet_marks::MarkSize * UnitsPerMillimetre;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int corner = 0; corner < 4; ++corner) {
        const QPointF centre
            = FromPaper(sheet_marks::MarkCentreX(corner), sheet_marks::MarkCentreY(corner));
        painter.drawRect(QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side)));
    }
    painter.restore();
}

} // namespace

QRectF SheetCodeSquare(int modules)
{
    const qreal side = std::max(QrSmallest, modules * QrModule);
    const QPointF markTopLeft = FromPaper(sheet_marks::MarkCentreX(2) - sheet_marks::MarkSize / 2,
        sheet_marks::MarkCentreY(2) + sheet_marks::MarkSize / 2);
    // Its foot level with the square's.
    return { markTopLeft.x() - QrGapToMark - side, markTopLeft.y() - side, side, side };
}

qreal SheetCodeRoom(int modules)
{
    const qreal sectionsEnd = PageNumberRect().top() - SectionsEnd;
    return std::max(0.0, sectionsEnd + QrClearance - SheetCodeSquare(modules).top());
}

std::array<QRectF, numora::SheetProblemCount> RowAnswerPlaces(
    const std::array<QString, numora::SheetProblemCount>& problems)
{
    const RowFit fit = PaperRowFit(problems, {});
    std::array<QRectF, numora::SheetProblemCount> places;
    for (int row = 1; row <= numora::SheetProblemCount; ++row)
        places[static_cast<std::size_t>(row - 1)]
            = AnswerRect(row, fit).adjusted(0, 0, 0, AnswerLineDrop + WritingBelowLine);
    return places;
}

bool RowsLeaveRoomForCode(int modules)
{
    // Rows 10, 20 and 30 end the columns, level with each other.
    const qreal rowsEnd = AnswerRect(numora::SheetProblemCount).bottom() + AnswerLineDrop;
    return SheetCodeSquare(modules).top() >= rowsEnd + QrClearance;
}

void SetUpWorksheetDevice(QPagedPaintDevice& device)
{
    const qreal margin = PageMarginMillimetres;
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter));
}

bool PaintWorksheet(QPagedPaintDevice& device, const std::vector<WorksheetPage>& pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF area(0, 0, device.width(), device.height());
    bool first = true;
    for (const WorksheetPage& page : pages) {
        if (!first && !device.newPage())
            return false;
        first = false;
        PaintWorksheetPage(painter, area, page);
    }
    return painter.end();
}

void PaintWorksheetPage(QPainter& painter, const QRectF& area, const WorksheetPage& page)
{
    painter.save();
    painter.setTransform(DesignTransform(area), true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    DrawHeader(painter, page);
    if (page.sections.empty())
        DrawRows(painter, page);
    else
        PaintPageSections(painter, page.sections, page.codeRoom, page.widths.get());
    // A sheet of problems carries what grading a photo of it needs; its answers do not.
    if ((!page.sections.empty() && page.sheetNumber > 0) || !page.sheetCode.empty())
        DrawCornerSquares(painter);
    QRectF foot = PageNumberRect();
    if (!page.sheetCode.empty()) {
        if (const auto symbol = EncodeQrSymbol(page.sheetCode)) {
            const QRectF square = SheetCodeSquare(symbol->size);
            PaintQrSymbol(painter, square, *symbol);
            foot.setRight(square.left() - PaperNumberGap);
        }
    }
    painter.setFont(WindowFont(PageNumberFontSize));
    painter.drawText(
        PageNumberRect(), Qt::AlignCenter, QStringLiteral("第 %1 页").arg(page.pageNumber));
    if (!page.paperNumber.isEmpty())
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("卷号 %1").arg(page.paperNumber));
    painter.restore();
}

void PaintWorksheetPaper(QPainter& painter, const QRectF& paper, const WorksheetPage& page)
{
    const qreal perMillimetre = paper.width() / sheet_marks::PaperWidth;
    const qreal margin = PageMarginMillimetres * perMillimetre;
    PaintWorksheetPage(painter, paper.adjusted(margin, margin, -margin, -margin), page);
}
