// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include <cstddef>
#include <variant>
#include <vector>

// Where the sections of a designed sheet stand on the page, in the same units as
// worksheet_layout: below the title and name lines, above the page number. Sizes that depend on
// the type are given in ems, so that one type size for the whole page can be chosen.
namespace design_layout {

inline constexpr int NominalFontSize = 62;
// The smallest type a pupil reads comfortably on paper (4 mm, about 11 pt); a sheet that would
// need smaller type is refused.
inline constexpr int MinimumFontSize = 40;
// 12 pt (4.23 mm), the type of a school's 口算 sheet, which a preset's 口算 is never smaller than.
inline constexpr int SchoolSheetFontSize = 43;
inline constexpr int HeadingFontSize = 55;
/// Space between a cell's edge and its content.
inline constexpr qreal CellInset = 25;
inline constexpr qreal MaximumSpread = 1.75;

/// What a section asks of the page.
struct SectionNeeds
{
    bool heading = false;
    int columns = 1;
    int count = 0;
    /// A row's height, in ems.
    qreal rowHeight = 2;
    /// The width a problem's cell needs inside its insets, in ems.
    qreal cellWidth = 1;
};

struct SectionPlace
{
    QRectF heading; // empty without one
    /// One cell per problem, row by row.
    std::vector<QRectF> cells;
};

struct SectionsFit
{
    int fontSize = NominalFontSize;
    /// How much taller than they need the rows are, to share the page's spare room.
    qreal spread = 1;
    std::vector<SectionPlace> sections;
};

/// Why the sections do not fit at MinimumFontSize: the first section that does not, and either
/// that its problems are too wide for its columns, or how many of its problems would fit below
/// the sections before it.
struct SectionsRefusal
{
    std::size_t section = 0;
    bool tooWide = false;
    int fitting = 0;
};

/// The largest type size, up to NominalFontSize, at which every section fits, and its places;
/// rows share the room left over, up to MaximumSpread times their height.
/// They leave `footRoom` free at the bottom.
std::variant<SectionsFit, SectionsRefusal> FitSections(
    const std::vector<SectionNeeds>& sections, qreal footRoom = 0);

/// The places of the sections at `fontSize`, whether they fit or not.
SectionsFit PlaceSections(
    const std::vector<SectionNeeds>& sections, int fontSize, qreal spread = 1);

} // namespace design_layout
