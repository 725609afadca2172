// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/compose_sheet.h"
#include "worksheet/page_section.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>
#include <vector>

class NominalWidths;

// One printed page: a sheet of 30 problems, or its answers; or a designed sheet, or its answers.
struct WorksheetPage
{
    /// The mark beside a row's answer on a graded sheet.
    enum class Mark { None, Right, Wrong };

    QString title;
    /// Whether the lines for name, date, time taken and score stand under the title.
    bool nameLines = true;
    std::array<QString, numora::SheetProblemCount> problems;
    std::array<QString, numora::SheetProblemCount> answers;
    std::array<Mark, numora::SheetProblemCount> marks {};
    /// The sheet's number among several, shown beside the title of a sheet of problems; 0 for none.
    int sheetNumber = 0;
    int pageNumber = 1;
    /// A designed sheet's 卷号 ("2024-3"), printed small at the foot of its page and of its
    /// answer page; empty for none.
    QString paperNumber;
    /// A designed sheet's sections in order; when there are any, they take the 30 rows' place.
    std::vector<PageSection> sections;
    /// A designed sheet of problems: the part of its code that names its design (sheet_code.h),
    /// which its 卷号 completes; empty where the design is too large for a code.
    std::string designCode;
    /// The code printed as a QR code at the foot, nearest the bottom-right corner square.
    std::string sheetCode;
    /// How much room the sections leave above the foot for the QR code, in the page's units.
    qreal codeRoom = 0;
    /// A designed sheet's header fields (姓名, 班级, …), in order, when nameLines is set; a sheet
    /// of 30 problems has its own four.
    QStringList fields;
    /// The widths of a designed sheet's texts, measured while its pages were laid out and shared
    /// by them, so that painting them measures no text again; painting measures anew without.
    std::shared_ptr<NominalWidths> widths;
};
