// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_layout.h"

#include "worksheet/worksheet_layout.h"

#include <algorithm>
#include <cmath>

namespace design_layout {

namespace {

// Turns the em-based needs of a page's sections into one whole type size and a rectangle for each
// heading and problem. FitSections takes the tightest limit that cell widths and total height set,
// then hands the size and row spread to PlaceSections, which stacks the sections downwards. When
// the size falls below MinimumFontSize, Refusal goes through the sections again at that minimum to
// find which one to blame.
constexpr qreal HeadingHeight = 110;
constexpr qreal SectionGap = 40;

qreal ContentTop()
{
    return worksheet_layout::RuleTop() + 40;
}

// Every section is followed by its gap in FixedHeight; the last one's may run into the margin
// above the page number, which is what lets 100 口算 problems stand on a page at 12 pt.
qreal ContentHeight()
{
    return worksheet_layout::PageNumberRect().top() - 20 - ContentTop() + SectionGap;
}

qreal CellWidth(const SectionNeeds& section)
{
    return worksheet_layout::DesignSize.width() / section.columns;
}

// Rounds up so that a part-filled last row counts whole: 10 problems in 4 columns take (10 + 3) /
// 4 = 3 rows.
int Rows(const SectionNeeds& section)
{
    return (section.count + section.columns - 1) / section.columns;
}

// The part of a section's height that does not scale with the type; it must match what
// PlaceSections adds around the rows.
qreal FixedHeight(const SectionNeeds& section)
{
    return (section.heading ? HeadingHeight : 0) + SectionGap;
}

SectionsRefusal Refusal(const std::vector<SectionNeeds>& sections, qreal footRoom)
{
    // Widths are checked for all sections first, so a too-wide section is reported even when an
    // earlier one overflows the page.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const SectionNeeds& section = sections[i];
        if (section.cellWidth * MinimumFontSize > CellWidth(section) - 2 * CellInset)
            return { i, true, 0 };
    }
    qreal left = ContentHeight() - footRoom;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const SectionNeeds& section = sections[i];
        const qreal rows = Rows(section) * section.rowHeight * MinimumFontSize;
        if (FixedHeight(section) + rows > left) {
            const qreal rowHeight = section.rowHeight * MinimumFontSize;
            // With 500 left, a heading and rows of 80, (500 - 150) / 80 gives 4 whole rows. The
            // result goes negative when earlier sections leave too little, hence the clamp to 0
            // below.
            const int fittingRows = static_cast<int>((left - FixedHeight(section)) / rowHeight);
            return { i, false, std::max(0, fittingRows) * section.columns };
        }
        left -= FixedHeight(section) + rows;
    }
    return { 0, false, 0 };
}

} // namespace

std::variant<SectionsFit, SectionsRefusal> FitSections(
    const std::vector<SectionNeeds>& sections, qreal footRoom)
{
    const qreal height = ContentHeight() - footRoom;
    qreal fixed = 0;
    qreal rowEms = 0;
    qreal size = NominalFontSize;
    for (const SectionNeeds& section : sections) {
        fixed += FixedHeight(section);
        rowEms += Rows(section) * section.rowHeight;
        // Insets are in page units, not ems, so they come off before dividing: a 500-wide cell
        // needing 9 ems allows (500 - 50) / 9 = 50.
        size = std::min(size, (CellWidth(section) - 2 * CellInset) / section.cellWidth);
    }
    if (rowEms > 0)
        size = std::min(size, (height - fixed) / rowEms);
    const int fontSize = static_cast<int>(std::floor(size));
    if (fontSize < MinimumFontSize)
        return Refusal(sections, footRoom);
    // A short sheet spreads its rows down the page: room to write, and easier to read.
    const qreal spread
        = rowEms > 0 ? std::clamp((height - fixed) / (rowEms * fontSize), 1.0, MaximumSpread) : 1.0;
    return PlaceSections(sections, fontSize, spread);
}

SectionsFit PlaceSections(const std::vector<SectionNeeds>& sections, int fontSize, qreal spread)
{
    SectionsFit fit { fontSize, spread, {} };
    qreal top = ContentTop();
    for (const SectionNeeds& section : sections) {
        SectionPlace place;
        if (section.heading) {
            place.heading = QRectF(0, top, worksheet_layout::DesignSize.width(), HeadingHeight);
            top += HeadingHeight;
        }
        const qreal width = CellWidth(section);
        const qreal height = section.rowHeight * fontSize * spread;
        // Cells fill left to right, then down: with 4 columns, problem 5 stands in column 1 of row
        // 1, counting from 0.
        for (int i = 0; i < section.count; ++i)
            place.cells.emplace_back(
                (i % section.columns) * width, top + (i / section.columns) * height, width, height);
        top += Rows(section) * height + SectionGap;
        fit.sections.push_back(std::move(place));
    }
    return fit;
}

} // namespace design_layout
