// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/graded_photo.h"

#include <QImage>
#include <QWidget>

// One graded photo, scaled to fit, with its marks; a click on an answer or its mark chooses that
// problem.
class MarkedPageView : public QWidget
{
    Q_OBJECT

public:
    explicit MarkedPageView(QWidget* parent = nullptr);

    /// Shows `photo`, which must outlive the view or be replaced first; null for none.
    void setPhoto(const numora::grading::GradedPhoto* photo);
    void setSelected(int problem);
    int selected() const { return m_selected; }
    /// Where a point of the photo shows in the view.
    QPointF inView(const QPointF& photoPoint) const;

signals:
    void problemClicked(int problem);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const numora::grading::GradedPhoto* m_photo = nullptr;
    int m_selected = -1;
    // The photo scaled down to the view, made again when either changes.
    QImage m_shown;
    qint64 m_shownKey = 0;
    QSize m_shownFor;
};
