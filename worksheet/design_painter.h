// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/design_layout.h"
#include "worksheet/page_section.h"

#include <variant>
#include <vector>

class QPainter;

/// Where a designed page's sections stand, all at one type size, or why they do not fit.
std::variant<design_layout::SectionsFit, design_layout::SectionsRefusal> FitPageSections(
    const std::vector<PageSection>& sections);

/// Paints a designed page's sections below its header, in the page's own units.
void PaintPageSections(QPainter& painter, const std::vector<PageSection>& sections);
