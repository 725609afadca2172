// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/worksheet_page.h"

#include <vector>

class QPagedPaintDevice;
class QPainter;
class QRectF;

/// Sets a device up for worksheets: A4 portrait with the worksheet's margins.
void SetUpWorksheetDevice(QPagedPaintDevice& device);

/// Paints the pages, one on each page of the device. Returns false when the device fails.
bool PaintWorksheet(QPagedPaintDevice& device, const std::vector<WorksheetPage>& pages);

/// Paints one page into `area` of the painter's device, keeping the page's proportions.
void PaintWorksheetPage(QPainter& painter, const QRectF& area, const WorksheetPage& page);
