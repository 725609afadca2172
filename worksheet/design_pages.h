// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_engine.h"
#include "worksheet/worksheet_page.h"

#include <vector>

/// The columns a section is printed in: the design's, or when it leaves them to the layout, a
/// choice by kind (fewer for 竖式, which need room to work in).
int SectionColumns(const numora::worksheet::Design& design, std::size_t section);

/// The pages of designed sheets: one page of problems per sheet, then one answer page per sheet.
/// Throws numora::worksheet::SectionRefusal, naming the section, when a sheet holds more than
/// fits an A4 page at a size a pupil reads comfortably.
std::vector<WorksheetPage> DesignWorksheetPages(const numora::worksheet::Design& design,
    const std::vector<numora::worksheet::ComposedSheet>& sheets);
