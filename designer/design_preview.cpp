// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/design_preview.h"

#include "worksheet/worksheet_layout.h"
#include "worksheet/worksheet_painter.h"

#include <QPainter>

#include <algorithm>

namespace {

// Paints the pages it is given as white A4 sheets in one row on a darker ground. setPages stores
// them and schedules a repaint; paintEvent then asks pageRects for the places, where index i means
// the same page in both vectors. Places are worked out anew on each call, so a resize leaves
// nothing stale.
constexpr qreal A4Width = 210;
constexpr qreal A4Height = 297;
constexpr qreal Gap = 12;

} // namespace

DesignPreview::DesignPreview(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("预览"));
    setMinimumSize(300, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DesignPreview::setPages(std::vector<WorksheetPage> pages)
{
    m_pages = std::move(pages);
    update();
}

std::vector<QRectF> DesignPreview::pageRects() const
{
    // At least 1, so that the divisions below hold with no pages.
    const auto count = static_cast<qreal>(std::max<std::size_t>(m_pages.size(), 1));
    const QRectF room = QRectF(rect()).adjusted(Gap, Gap, -Gap, -Gap);
    // The tighter of width and height decides: two pages in a 436 x 321 widget have room for 412 x
    // 297, so min(200, 210) gives 200.
    const qreal pageWidth
        = std::min((room.width() - Gap * (count - 1)) / count, room.height() * A4Width / A4Height);
    const qreal pageHeight = pageWidth * A4Height / A4Width;
    const qreal left = room.left() + (room.width() - count * pageWidth - (count - 1) * Gap) / 2;
    std::vector<QRectF> rects;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        rects.emplace_back(
            left + static_cast<qreal>(i) * (pageWidth + Gap), room.top(), pageWidth, pageHeight);
    return rects;
}

void DesignPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const std::vector<QRectF> rects = pageRects();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        painter.fillRect(rects[i], Qt::white);
        // The page is drawn inside its printed margins, as on paper.
        const qreal margin = rects[i].width() * worksheet_layout::PageMarginMillimetres / A4Width;
        // The margin is scaled from millimetres to widget units by the page's drawn width.
        PaintWorksheetPage(
            painter, rects[i].adjusted(margin, margin, -margin, -margin), m_pages[i]);
    }
}
