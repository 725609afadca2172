// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/worksheet_page.h"

#include <QRectF>

#include <array>
#include <vector>

class QPagedPaintDevice;
class QPainter;

/// Sets a device up for worksheets: A4 portrait with the worksheet's margins.
void SetUpWorksheetDevice(QPagedPaintDevice& device);

/// Paints the pages, one on each page of the device. Returns false when the device fails.
bool PaintWorksheet(QPagedPaintDevice& device, const std::vector<WorksheetPage>& pages);

/// Paints one page into `area` of the painter's device, keeping the page's proportions.
void PaintWorksheetPage(QPainter& painter, const QRectF& area, const WorksheetPage& page);

/// Paints one page on a whole A4 sheet of paper filling `paper`: the page within its margins,
/// the corner squares in them.
void PaintWorksheetPaper(QPainter& painter, const QRectF& paper, const WorksheetPage& page);

/// Where a sheet's QR code of `modules` modules a side stands, in the page's units (tenths of a
/// millimetre from the top-left corner inside the margins): bottom right, beside the corner
/// square, as large as a 150 dpi scan needs.
QRectF SheetCodeSquare(int modules);

/// How far that QR code reaches above where the sections may end: the room they leave for it.
qreal SheetCodeRoom(int modules);

/// Where the pupil writes each row's answer on a sheet of 30 problems with no answers printed, in
/// the page's units: the line and the room above it.
std::array<QRectF, numora::SheetProblemCount> RowAnswerPlaces(
    const std::array<QString, numora::SheetProblemCount>& problems);

/// Whether a QR code of `modules` modules a side fits below the rows of a sheet of 30 problems.
bool RowsLeaveRoomForCode(int modules);
