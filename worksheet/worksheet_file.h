// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/worksheet_page.h"

#include <vector>

/// Writes the pages to a PDF file at `path`. The file appears only once it is complete: on a
/// failure no file is left behind and a file that was there before stays as it was. Throws
/// numora::Error with a message naming the path when the file cannot be written.
void WriteWorksheetPdf(const QString& path, const std::vector<WorksheetPage>& pages);

/// The same for the windows: the message is in Chinese, as the rest of the window.
void ExportWorksheetPdf(const QString& path, const std::vector<WorksheetPage>& pages);
