// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/graded_photo.h"
#include "worksheet/message_language.h"

#include <QRectF>
#include <QString>
#include <QTransform>

#include <vector>

class QPagedPaintDevice;
class QPainter;

// A graded photo as a teacher marks it: a red ✓ or ✗ beside every answer, "?" where the reading
// is unsure, and the score. The window, the PDF file and the printer all paint it from here.

/// "得分 27/30".
QString ScoreText(const numora::grading::GradedPhoto& photo);

/// From the photo's pixels to `target`, the photo scaled to fit it whole, centred.
QTransform PhotoToTarget(const QSizeF& photo, const QRectF& target);

/// Where the mark of a problem stands, in the photo's pixels.
QRectF MarkRect(const numora::grading::GradedPhoto& photo, std::size_t problem);

/// The problem whose answer or mark lies at `point` (photo pixels); -1 for none.
int ProblemAt(const numora::grading::GradedPhoto& photo, const QPointF& point);

/// Paints the photo scaled to fit `target` with its marks and score (none for a photo that was not
/// graded); the problem `selected`, if any, has its answer places framed (for the window only).
void PaintMarkedPage(QPainter& painter, const QRectF& target,
    const numora::grading::GradedPhoto& photo, int selected = -1);

/// The photo at no more than `longestSide` pixels either way, its answer places with it.
numora::grading::GradedPhoto ReducedPhoto(
    const numora::grading::GradedPhoto& photo, int longestSide);

/// A4, portrait, with margins, for the marked pages.
void SetUpMarkedDevice(QPagedPaintDevice& device);

/// Paints the graded photos on `device`, one page each; false when the device fails.
bool PaintMarkedPages(
    QPagedPaintDevice& device, const std::vector<numora::grading::GradedPhoto>& photos);

/// Writes the graded photos to a PDF file at `path`, one page each. The file appears only once it
/// is complete; throws numora::Error with a message in `language` naming the path when it cannot
/// be written.
void WriteMarkedPdf(const QString& path, const std::vector<numora::grading::GradedPhoto>& photos,
    MessageLanguage language = MessageLanguage::Chinese);
