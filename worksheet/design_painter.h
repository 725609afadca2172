// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/design_layout.h"
#include "worksheet/page_section.h"

#include <variant>
#include <vector>

class QFont;
class QPainter;
class QString;

/// Where a designed page's sections stand, all at one type size, or why they do not fit.
std::variant<design_layout::SectionsFit, design_layout::SectionsRefusal> FitPageSections(
    const std::vector<PageSection>& sections);

/// Paints a designed page's sections below its header, in the page's own units.
void PaintPageSections(QPainter& painter, const std::vector<PageSection>& sections);

/// The type of a section's heading: its usual size, or smaller for a heading too long for
/// `width`, so that the whole heading is printed rather than cut at the margin.
QFont HeadingFont(const QString& heading, qreal width);
