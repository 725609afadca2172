// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/marked_page.h"

#include "app/window_font.h"
#include "core/error.h"

#include <QDir>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

using numora::grading::GradedPhoto;
using numora::grading::ProblemOnPhoto;
using numora::grading::Verdict;

namespace {

const QColor PenRed(215, 25, 32);
const QColor SelectionBlue(30, 110, 230);

// The photo's answer places of a problem, together.
QRectF AnswerRect(const ProblemOnPhoto& problem)
{
    QRectF rect;
    for (const auto& part : problem.parts)
        rect = rect.united(part.place.boundingRect());
    return rect;
}

// The side of a mark: about the height of a written digit, whatever the photo's size.
qreal MarkSide(const GradedPhoto& photo, const QRectF& answer)
{
    const qreal width = photo.image.isNull() ? answer.width() * 10 : photo.image.width();
    return std::clamp(answer.height() * 0.7, width * 0.012, width * 0.03);
}

void PaintMark(QPainter& painter, Verdict verdict, const QRectF& box)
{
    const qreal side = box.height();
    QPen pen(PenRed, side * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (verdict) {
    case Verdict::Right: {
        // A tick as a pen draws it: a short stroke down, a long one up to the right.
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.08, box.top() + side * 0.55);
        tick.lineTo(box.left() + side * 0.38, box.bottom() - side * 0.1);
        tick.quadTo(box.left() + side * 0.6, box.top() + side * 0.35, box.right(), box.top());
        painter.drawPath(tick);
        break;
    }
    case Verdict::Wrong: {
        const QRectF cross = box.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        break;
    }
    case Verdict::Unsure: {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(side)));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
}

void PaintScore(QPainter& painter, const GradedPhoto& photo)
{
    const QSizeF size = photo.image.size();
    painter.setFont(WindowFont(std::max(1, int(size.width() * 0.05))));
    painter.setPen(PenRed);
    // At the top on the left, clear of the corner square, where a sheet's head has room.
    painter.drawText(QRectF(QPointF(size.width() * 0.1, size.height() * 0.02), size),
        Qt::AlignLeft | Qt::AlignTop, ScoreText(photo));
}

} // namespace

QString ScoreText(const GradedPhoto& photo)
{
    return QStringLiteral("得分 %1/%2")
        .arg(QString::number(RightCount(photo)), QString::number(photo.problems.size()));
}

QTransform PhotoToTarget(const QSizeF& photo, const QRectF& target)
{
    if (photo.isEmpty() || target.isEmpty())
        return {};
    const qreal scale = std::min(target.width() / photo.width(), target.height() / photo.height());
    const QPointF origin = target.center() - QPointF(photo.width(), photo.height()) * scale / 2;
    return QTransform::fromTranslate(origin.x(), origin.y()).scale(scale, scale);
}

QRectF MarkRect(const GradedPhoto& photo, std::size_t problem)
{
    const QRectF answer = AnswerRect(photo.problems.at(problem));
    const qreal side = MarkSide(photo, answer);
    // Just after the answer, over the end of its line: the columns of a sheet stand close.
    return QRectF(answer.right() - side * 0.1, answer.center().y() - side / 2, side, side);
}

int ProblemAt(const GradedPhoto& photo, const QPointF& point)
{
    for (std::size_t i = 0; i < photo.problems.size(); ++i) {
        if (AnswerRect(photo.problems[i]).united(MarkRect(photo, i)).contains(point))
            return int(i);
    }
    return -1;
}

void PaintMarkedPage(
    QPainter& painter, const QRectF& target, const GradedPhoto& photo, int selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(PhotoToTarget(photo.image.size(), target), true);
    painter.drawImage(QPointF(0, 0), photo.image);
    for (std::size_t i = 0; i < photo.problems.size(); ++i)
        PaintMark(painter, photo.problems[i].verdict, MarkRect(photo, i));
    if (selected >= 0 && std::size_t(selected) < photo.problems.size()) {
        painter.setPen(QPen(SelectionBlue, MarkRect(photo, selected).height() * 0.06));
        painter.setBrush(Qt::NoBrush);
        for (const auto& part : photo.problems[selected].parts)
            painter.drawPolygon(part.place);
    }
    if (photo.outcome == numora::grading::GradingOutcome::Graded)
        PaintScore(painter, photo);
    painter.restore();
}

void SetUpMarkedDevice(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

bool PaintMarkedPages(QPagedPaintDevice& device, const std::vector<GradedPhoto>& photos)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool first = true;
    for (const GradedPhoto& photo : photos) {
        if (!first && !device.newPage())
            return false;
        first = false;
        const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
        // No more pixels than an A4 page holds at 300 dpi: a photo of 12 MP would make a file
        // of several megabytes a page and print no sharper.
        PaintMarkedPage(painter, page, ReducedPhoto(photo, 3508));
    }
    return painter.end();
}

GradedPhoto ReducedPhoto(const GradedPhoto& photo, int longestSide)
{
    const QSize size = photo.image.size();
    if (size.isEmpty() || std::max(size.width(), size.height()) <= longestSide)
        return photo;
    GradedPhoto reduced = photo;
    reduced.image = photo.image.scaled(
        longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const qreal scale = qreal(reduced.image.width()) / size.width();
    const QTransform toReduced = QTransform::fromScale(scale, scale);
    for (ProblemOnPhoto& problem : reduced.problems) {
        for (auto& part : problem.parts)
            part.place = toReduced.map(part.place);
    }
    return reduced;
}

namespace {

[[noreturn]] void ThrowCannotWrite(
    const QString& path, const QString& reason, MessageLanguage language)
{
    const QString message = language == MessageLanguage::Chinese
        ? QStringLiteral("无法写入“%1”：%2")
        : QStringLiteral("Cannot write '%1': %2");
    throw numora::Error(message.arg(QDir::toNativeSeparators(path), reason).toStdString());
}

} // namespace

void WriteMarkedPdf(
    const QString& path, const std::vector<GradedPhoto>& photos, MessageLanguage language)
{
    // The pages go to a temporary file beside the target, which replaces it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotWrite(path, file.errorString(), language);
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Numora"));
        writer.setTitle(QStringLiteral("批改"));
        writer.setResolution(300);
        SetUpMarkedDevice(writer);
        painted = PaintMarkedPages(writer, photos);
    }
    // A write the system takes only in part is tried again, which fails with its reason.
    if (!painted || (!file.flush() && !file.flush())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ThrowCannotWrite(path, reason, language);
    }
    if (!file.commit())
        ThrowCannotWrite(path, file.errorString(), language);
}
