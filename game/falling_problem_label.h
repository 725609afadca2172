// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QRegion>
#include <QTextLayout>

#include <memory>

class QPainter;

// A falling problem: a transparent, plain-text label that keeps a picture of itself between
// paints. The game moves every falling label on every fall tick but changes its text only when it
// comes back at the top, so laying out and drawing the same glyphs again at each step is most of
// the game's work. Where nothing lies under the label but the face of the window it stands on, it
// copies the picture, its text painted on that face, which gives the same pixels as drawing the
// text there; where another widget lies under it, it draws its text over that widget (under
// another falling problem, only over that problem's text: the rest of it is the face). Painted in
// a way the picture does not match (a frame, rich text, a scaled painter), it paints as any
// label.
//
// Labels that show the same problem alike share one picture. The picture is made again when
// anything it is painted from changes: text, font, size, alignment, palette, the window's face,
// the enabled state, or the target's pixel format and ratio. The label must stand directly on its
// window, which paints nothing but its face.
class FallingProblemLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FallingProblemLabel(const QString& text, QWidget* parent = nullptr);

    // Switched off, the label paints as any label: the same pixels, drawn anew at every paint.
    void setPictureKept(bool kept);

    // Whether the last paint copied the kept picture, wholly or where nothing lies under the label.
    bool lastPaintCopied() const { return m_lastPaintCopied; }

    // The part of the label, in its own coordinates, where its text may colour the pixels: outside
    // it the label leaves what lies under it as it is.
    QRect inkBounds() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text stands in the label: what its ink bounds are measured from.
    struct Placement
    {
        QString text;
        QFont font;
        QSize size;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;

        bool operator==(const Placement&) const = default;
    };

    // Everything the picture is painted from.
    struct Look
    {
        Placement placement;
        QColor textColour;
        QColor face;
        bool enabled = false;
        QImage::Format format = QImage::Format_Invalid;
        int ratio = 0;

        bool operator==(const Look&) const = default;
    };

    Placement placement() const;
    bool paintsOnlyText() const;
    bool liesOnPlainFace(QColor& face) const;
    QRegion siblingsUnder() const;
    void paintPicture(const Look& look);
    int textFlags() const;
    void paintText(QPainter& painter) const;
    bool laysOutAsKept() const;
    void paintKeptLayout(QPainter& painter);

    Look m_look;
    mutable Placement m_inkPlacement;
    mutable QRect m_ink;
    QImage m_picture;
    // The text laid out for the painter's font of the last paint over another label.
    std::unique_ptr<QTextLayout> m_layout;
    QFont m_layoutFont;
    int m_layoutDpi = 0;
    bool m_pictureKept = true;
    bool m_lastPaintCopied = false;
};
