// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/marked_page_view.h"

#include "marking/marked_page.h"

#include <QMouseEvent>
#include <QPainter>

using numora::grading::GradedPhoto;

// Draws one graded photo and turns clicks on it into problem indexes. Painting, clicks and inView
// share the fit that PhotoToTarget computes from the full photo's size, so a click lands on what
// is drawn there. The view keeps a pointer to the photo, so changes made to it show after
// update(). A click only emits problemClicked; the selection changes through setSelected.
MarkedPageView::MarkedPageView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(240, 320);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MarkedPageView::setPhoto(const GradedPhoto* photo)
{
    m_photo = photo;
    // An index chosen on the previous photo would frame an unrelated problem on this one.
    m_selected = -1;
    update();
}

void MarkedPageView::setSelected(int problem)
{
    m_selected = problem;
    update();
}

QPointF MarkedPageView::inView(const QPointF& photoPoint) const
{
    if (!m_photo)
        return {};
    return PhotoToTarget(m_photo->image.size(), rect()).map(photoPoint);
}

void MarkedPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_photo || m_photo->image.isNull())
        return;
    // Painting a photo of many megapixels scaled at every repaint would make each correction
    // wait; the view paints one of its own size.
    const QSize pixels = size() * devicePixelRatioF();
    // The cache key changes with the image's pixels, not with verdicts or readings, so a
    // correction repaints without scaling again.
    if (m_shownKey != m_photo->image.cacheKey() || m_shownFor != pixels) {
        m_shown = m_photo->image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_shownKey = m_photo->image.cacheKey();
        m_shownFor = pixels;
    }
    GradedPhoto shown = *m_photo;
    shown.image = m_shown;
    // The answer places must shrink with the image: a photo 4000 pixels wide shown at 800 gives
    // 0.2, so x = 1000 moves to 200.
    const qreal scale = qreal(m_shown.width()) / m_photo->image.width();
    const QTransform toShown = QTransform::fromScale(scale, scale);
    for (auto& problem : shown.problems) {
        for (auto& part : problem.parts)
            part.place = toShown.map(part.place);
    }
    PaintMarkedPage(painter, rect(), shown, m_selected);
}

void MarkedPageView::mousePressEvent(QMouseEvent* event)
{
    if (!m_photo || m_photo->image.isNull() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF inPhoto
        = PhotoToTarget(m_photo->image.size(), rect()).inverted().map(event->position());
    const int problem = ProblemAt(*m_photo, inPhoto);
    if (problem >= 0)
        emit problemClicked(problem);
}
