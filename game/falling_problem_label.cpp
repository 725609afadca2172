// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/falling_problem_label.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

bool IsWhole(qreal value)
{
    return value == std::round(value);
}

} // namespace

FallingProblemLabel::FallingProblemLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // A problem is never markup.
    setTextFormat(Qt::PlainText);
}

void FallingProblemLabel::setPictureKept(bool kept)
{
    m_pictureKept = kept;
    if (!kept)
        m_picture = QImage();
    update();
}

void FallingProblemLabel::paintEvent(QPaintEvent* event)
{
    m_lastPaintCopied = false;
    QColor face;
    if (!m_pictureKept || !paintsOnlyText() || !liesOnPlainFace(face)) {
        QLabel::paintEvent(event);
        return;
    }

    // The picture must land on whole pixels of an image, unscaled or scaled by a whole ratio:
    // the backing store, or an image the label is rendered into.
    QPainter painter(this);
    if (!painter.isActive())
        return;
    const QPaintDevice* target = painter.paintEngine()->paintDevice();
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    if (target->devType() != QInternal::Image || toDevice.type() > QTransform::TxScale
        || toDevice.m22() != ratio || ratio < 1 || !IsWhole(ratio) || !IsWhole(toDevice.dx())
        || !IsWhole(toDevice.dy())) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }

    QStyleOption option;
    option.initFrom(this);
    const Look look { placement(), option.palette.color(foregroundRole()), face, isEnabled(),
        static_cast<const QImage*>(target)->format(), static_cast<int>(ratio) };
    if (!(look == m_look) || m_picture.isNull())
        paintPicture(look);
    m_lastPaintCopied = true;
    const QRegion under = siblingsUnder();
    if (under.isEmpty()) {
        painter.drawImage(QPoint(0, 0), m_picture);
        return;
    }
    // Outside its ink the label leaves what lies under it, another label's text there, and the
    // picture holds only the face: only the part within the ink is copied.
    const QRect ink = inkBounds();
    if (ink.isEmpty())
        return;
    const QRect source(ink.topLeft() * look.ratio, ink.size() * look.ratio);
    const QRegion covered = under.intersected(ink);
    if (covered.isEmpty()) {
        painter.drawImage(ink.topLeft(), m_picture, source);
        return;
    }
    // Where another label's text lies under this one's, the text is drawn over it as any label
    // draws.
    painter.setClipRegion(QRegion(ink).subtracted(covered));
    painter.drawImage(ink.topLeft(), m_picture, source);
    painter.setClipRegion(covered);
    if (laysOutAsKept())
        paintKeptLayout(painter);
    else
        paintText(painter);
}

// Whether the text is one that paintKeptLayout() draws as the style draws it: enabled, one line
// from the top, left to right, with nothing the text drawing would replace or expand.
bool FallingProblemLabel::laysOutAsKept() const
{
    const QString shown = text();
    return isEnabled() && !shown.isEmpty() && !shown.isRightToLeft()
        && (alignment() & Qt::AlignVertical_Mask) == Qt::AlignTop
        && std::none_of(shown.cbegin(), shown.cend(), [](QChar c) {
               return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c)
                   || c == QChar::LineSeparator;
           });
}

// The text as QStyle::drawItemText() draws enabled text (QPainter::drawText() in the palette's
// text brush), from a layout kept while the text and font stay. Where a falling problem passes
// over another, a third of its paints, this takes about 25,000 instructions a paint instead of
// 40,000 (callgrind, bench/game/profile.sh). The layout and the place of its line are those
// QPainter::drawText() gives a single top-aligned line; a style that drew enabled label text
// some other way would break the likeness, which tests/game checks against a plain label over
// another label.
void FallingProblemLabel::paintKeptLayout(QPainter& painter)
{
    painter.setFont(font());
    const QFont& drawn = painter.font();
    const int dpi = painter.device()->logicalDpiY();
    if (!m_layout || m_layout->text() != text() || !(m_layoutFont == drawn) || m_layoutDpi != dpi) {
        m_layout = std::make_unique<QTextLayout>(text(), drawn);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        QTextLine line = m_layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        m_layout->endLayout();
        m_layoutFont = drawn;
        m_layoutDpi = dpi;
    }

    QStyleOption option;
    option.initFrom(this);
    const QPen savedPen = painter.pen();
    painter.setPen(QPen(option.palette.brush(foregroundRole()), savedPen.widthF()));
    const QRectF box = contentsRect();
    const QTextLine line = m_layout->lineAt(0);
    const Qt::Alignment horizontal
        = QStyle::visualAlignment(Qt::LeftToRight, alignment()) & Qt::AlignHorizontal_Mask;
    // QPainter::drawText() clips to the box by the text's natural width, and places the line by
    // its advance.
    qreal boundsLeft = 0;
    qreal lineLeft = 0;
    if (horizontal & Qt::AlignRight) {
        boundsLeft = box.width() - line.naturalTextWidth();
        lineLeft = box.width() - line.horizontalAdvance();
    } else if (horizontal & Qt::AlignHCenter) {
        boundsLeft = (box.width() - line.naturalTextWidth()) / 2;
        lineLeft = (box.width() - line.horizontalAdvance()) / 2;
    }
    const bool clipped = !box.contains(
        QRectF(box.x() + boundsLeft, box.y(), line.naturalTextWidth(), line.height()));
    if (clipped) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(box.x() + lineLeft, box.y()));
    if (clipped)
        painter.restore();
    painter.setPen(savedPen);
}

// The label's plain-text drawing without anything around the text that the picture would have
// to reproduce.
bool FallingProblemLabel::paintsOnlyText() const
{
    constexpr Qt::TextInteractionFlags selectable
        = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return textFormat() == Qt::PlainText && !wordWrap() && frameWidth() == 0 && margin() == 0
        && indent() <= 0 && !buddy() && !(textInteractionFlags() & selectable) && pixmap().isNull()
        && picture().isNull() && !movie() && !testAttribute(Qt::WA_StyleSheet);
}

// Whether the label stands on a window that paints its whole face in one opaque colour, as a
// window does that fills no background of its own.
bool FallingProblemLabel::liesOnPlainFace(QColor& face) const
{
    const QWidget* window = parentWidget();
    if (!window || !window->isWindow() || window->autoFillBackground()
        || window->testAttribute(Qt::WA_StyledBackground)
        || window->testAttribute(Qt::WA_TranslucentBackground)
        || window->testAttribute(Qt::WA_NoSystemBackground))
        return false;
    const QBrush& brush = window->palette().brush(QPalette::Window);
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return false;
    face = brush.color();
    return true;
}

// The part of the label, in its own coordinates, that siblings below it cover. Siblings above do
// not matter: they paint after it.
QRegion FallingProblemLabel::siblingsUnder() const
{
    const QRect area = geometry();
    QRegion covered;
    for (const QObject* child : parentWidget()->children()) {
        if (child == this)
            break;
        if (!child->isWidgetType())
            continue;
        const auto* sibling = static_cast<const QWidget*>(child);
        if (sibling->isWindow() || sibling->isHidden() || !sibling->geometry().intersects(area))
            continue;
        // Another falling problem leaves the face as it is outside its text.
        const auto* problem = qobject_cast<const FallingProblemLabel*>(sibling);
        const QRect painted
            = problem ? problem->inkBounds().translated(problem->pos()) : sibling->geometry();
        covered += painted.intersected(area).translated(-area.topLeft());
    }
    return covered;
}

void FallingProblemLabel::paintPicture(const Look& look)
{
    m_look = look;
    // Labels that show the same problem alike share one picture: the last few made are kept for
    // all of them, the latest first. A game over a small range shows a handful of problems.
    static QList<std::pair<Look, QImage>> recent;
    constexpr qsizetype RecentCount = 16;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent.at(i).first == look) {
            m_picture = recent.at(i).second;
            recent.move(i, 0);
            return;
        }
    }
    m_picture = QImage(look.placement.size * look.ratio, look.format);
    m_picture.setDevicePixelRatio(look.ratio);
    QPainter painter(&m_picture);
    // The face as the window fills it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), look.face);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintText(painter);
    painter.end();
    recent.prepend({ look, m_picture });
    if (recent.size() > RecentCount)
        recent.removeLast();
}

QRect FallingProblemLabel::inkBounds() const
{
    if (text().isEmpty())
        return {};
    if (!paintsOnlyText())
        return rect();
    // Laying the text out to measure it costs about as much as drawing it: measured again only
    // when the text or what places it changes.
    const Placement current = placement();
    if (!(current == m_inkPlacement)) {
        // The box the text is laid out in, widened on both sides by half a line: more than any
        // glyph of a problem reaches beyond its advance, with its smoothing.
        const QFontMetrics metrics = fontMetrics();
        const QRect box = metrics.boundingRect(contentsRect(), textFlags(), text());
        const int reach = metrics.height() / 2;
        m_inkPlacement = current;
        m_ink = QRect(box.left() - reach, 0, box.width() + 2 * reach, height()).intersected(rect());
    }
    return m_ink;
}

FallingProblemLabel::Placement FallingProblemLabel::placement() const
{
    return { text(), font(), size(), alignment(), layoutDirection() };
}

int FallingProblemLabel::textFlags() const
{
    const Qt::LayoutDirection direction
        = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return QStyle::visualAlignment(direction, alignment())
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

// The text as QLabel draws plain text without frame, margin or indent.
void FallingProblemLabel::paintText(QPainter& painter) const
{
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    const QString shown = text();
    const int flags = textFlags();
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(
        &painter, contentsRect(), flags, option.palette, isEnabled(), shown, foregroundRole());
}
