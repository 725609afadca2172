#include "worksheet/worksheet_layout.h"

#include <algorithm>
#include <array>

namespace worksheet_layout {

namespace {

constexpr qreal ColumnWidth = 620;
constexpr qreal GridTop = 330;
constexpr qreal RowPitch = 220;
constexpr qreal TextTopInRow = 60;
constexpr qreal TextHeight = 90;
constexpr std::array<qreal, 4> NameFieldWidths { 620, 500, 370, 370 };

QPointF RowOrigin(int row)
{
    const int column = (row - 1) / 10;
    const int place = (row - 1) % 10;
    return { column * ColumnWidth, GridTop + place * RowPitch + TextTopInRow };
}

} // namespace

QRectF TitleRect()
{
    return { 0, 0, DesignSize.width(), 140 };
}

QRectF NameFieldRect(int field)
{
    qreal left = 0;
    for (int i = 0; i < field; ++i)
        left += NameFieldWidths[static_cast<std::size_t>(i)];
    return { left, 170, NameFieldWidths[static_cast<std::size_t>(field)], 80 };
}

qreal RuleTop()
{
    return 290;
}

QRectF ProblemRect(int row)
{
    return { RowOrigin(row), QSizeF(280, TextHeight) };
}

QRectF AnswerRect(int row)
{
    return { RowOrigin(row) + QPointF(300, 0), QSizeF(240, TextHeight) };
}

QRectF MarkRect(int row)
{
    return { RowOrigin(row) + QPointF(550, 10), QSizeF(60, 70) };
}

QRectF PageNumberRect()
{
    return { 0, DesignSize.height() - 90, DesignSize.width(), 90 };
}

QTransform DesignTransform(const QRectF& area)
{
    const qreal scale
        = std::min(area.width() / DesignSize.width(), area.height() / DesignSize.height());
    QTransform transform;
    transform.translate(area.left() + (area.width() - DesignSize.width() * scale) / 2,
        area.top() + (area.height() - DesignSize.height() * scale) / 2);
    transform.scale(scale, scale);
    return transform;
}

} // namespace worksheet_layout
