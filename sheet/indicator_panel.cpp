// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/indicator_panel.h"

#include <QPainter>

// Shows a grade as a coloured panel with a raised edge, and as an accessible name for those who
// cannot see the colour.
IndicatorPanel::IndicatorPanel(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("未阅卷"));
}

void IndicatorPanel::showGrade(bool right)
{
    setColor(right ? QColor(0, 255, 0) : QColor(255, 0, 0));
    setAccessibleName(right ? QStringLiteral("正确") : QStringLiteral("错误"));
}

void IndicatorPanel::setColor(const QColor& color)
{
    // Showing the same grade again causes no repaint.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void IndicatorPanel::paintEvent(QPaintEvent*)
{
    // Edges as one-pixel strips rather than lines, so that they scale exactly on dense screens.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), m_color);
    const QColor light = m_color.lighter(175);
    // A factor of 200 halves the brightness: green (0, 255, 0) becomes about (0, 127, 0).
    const QColor dark = m_color.darker(200);
    painter.fillRect(0, 0, w, 1, light);
    painter.fillRect(0, 0, 1, h, light);
    // Painted after the light strips, so the dark ones take the corners they share.
    painter.fillRect(0, h - 1, w, 1, dark);
    painter.fillRect(w - 1, 0, 1, h, dark);
}
