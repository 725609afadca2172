#include "indicator_panel.h"

#include <QPainter>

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
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void IndicatorPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, m_color);
    painter.setPen(m_color.lighter(175));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(m_color.darker(200));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
}
