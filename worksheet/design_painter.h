// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/design_layout.h"
#include "worksheet/page_section.h"

#include <QStringList>

#include <variant>
#include <vector>

class NominalWidths;
class QFont;
class QPainter;
class QString;

/// Where a designed page's sections stand, all at one type size, or why they do not fit; they
/// leave `footRoom` free above the page's foot (for a large QR code). Texts are measured into
/// `widths` when given, and taken from there when measured already.
std::variant<design_layout::SectionsFit, design_layout::SectionsRefusal> FitPageSections(
    const std::vector<PageSection>& sections, qreal footRoom = 0, NominalWidths* widths = nullptr);

/// Paints a designed page's sections below its header, in the page's own units; `footRoom` and
/// `widths` as for FitPageSections.
void PaintPageSections(QPainter& painter, const std::vector<PageSection>& sections,
    qreal footRoom = 0, NominalWidths* widths = nullptr);

/// One place where the pupil writes an answer (part 1: a remainder) on a designed sheet of
/// problems, in the page's own units, as PaintPageSections paints it.
struct PageAnswerPlace
{
    QRectF rect;
    std::size_t section = 0;
    std::size_t index = 0;
    int part = 0;
};

/// Every answer place of a sheet of problems, section by section, problem by problem.
std::vector<PageAnswerPlace> PageAnswerPlaces(
    const std::vector<PageSection>& sections, qreal footRoom = 0);

/// The type of a section's heading: its usual size, or smaller for a heading too long for
/// `width`, so that the whole heading is printed rather than cut at the margin.
QFont HeadingFont(const QString& heading, qreal width);

/// The type of a sheet's title: its usual size, or smaller for a title too long to stand centred
/// between the page's edges, or, on a sheet numbered `sheetNumber` (0 for none), clear of 第N张.
QFont TitleFont(const QString& title, int sheetNumber);

/// The room a centred title has on a sheet numbered `sheetNumber`, 0 for none.
qreal TitleWidth(int sheetNumber);

/// Paints a designed sheet's header fields, such as 姓名 and 班级, each with its line to write on,
/// across the page in one row.
void PaintHeaderFields(QPainter& painter, const QStringList& captions);
