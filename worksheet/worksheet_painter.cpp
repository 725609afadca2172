#include "worksheet/worksheet_painter.h"

#include "app/window_font.h"
#include "worksheet/worksheet_layout.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using namespace worksheet_layout;

const QStringList NameFieldCaptions { QStringLiteral("姓名"), QStringLiteral("日期"),
    QStringLiteral("用时"), QStringLiteral("得分") };

// Long answers (a quotient has up to 19 characters) and long problems shrink to fit their place.
QFont FittedFont(int pixelSize, const QString& text, qreal width)
{
    QFont font = WindowFont(pixelSize);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance > width)
        font.setPixelSize(std::max(1, static_cast<int>(std::floor(pixelSize * width / advance))));
    return font;
}

void DrawFittedText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment,
    const QString& text, int pixelSize)
{
    if (text.isEmpty())
        return;
    painter.setFont(FittedFont(pixelSize, text, rect.width()));
    painter.drawText(rect, alignment | Qt::TextSingleLine, text);
}

QPen LinePen(qreal width)
{
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void DrawHeader(QPainter& painter, const WorksheetPage& page)
{
    DrawFittedText(painter, TitleRect(), Qt::AlignCenter, page.title, TitleFontSize);
    if (page.sheetNumber > 0) {
        painter.setFont(WindowFont(NameLineFontSize));
        painter.drawText(TitleRect(), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("第%1张").arg(page.sheetNumber));
    }
    if (page.nameLines) {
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

void DrawRows(QPainter& painter, const WorksheetPage& page)
{
    for (int row = 1; row <= numora::SheetProblemCount; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        DrawFittedText(painter, ProblemRect(row), Qt::AlignRight | Qt::AlignVCenter,
            page.problems[index], ProblemFontSize);
        // The line under the answer leaves room to write it by hand.
        const QRectF answer = AnswerRect(row);
        painter.setPen(LinePen(RuleWidth));
        painter.drawLine(answer.bottomLeft() + QPointF(0, 8), answer.bottomRight() + QPointF(0, 8));
        painter.setPen(Qt::black);
        // A long answer without a mark may also take the mark's place, to stay readable.
        QRectF answerText = answer.adjusted(10, 0, -10, 0);
        if (page.marks[index] == WorksheetPage::Mark::None
            && QFontMetricsF(WindowFont(ProblemFontSize)).horizontalAdvance(page.answers[index])
                > answerText.width())
            answerText.setRight(MarkRect(row).right());
        DrawFittedText(painter, answerText, Qt::AlignHCenter | Qt::AlignVCenter,
            page.answers[index], ProblemFontSize);
        DrawMark(painter, MarkRect(row), page.marks[index]);
    }
}

} // namespace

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
    DrawRows(painter, page);
    painter.setFont(WindowFont(PageNumberFontSize));
    painter.drawText(
        PageNumberRect(), Qt::AlignCenter, QStringLiteral("第 %1 页").arg(page.pageNumber));
    painter.restore();
}
