// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheet_layout.h"

namespace sheet_layout {

namespace {
const Column& ColumnOf(int row)
{
    // Rows count from 1 and fill a column from top to bottom: row 10 gives 9 / 10 = 0, row 11
    // gives 1 and row 30 gives 2.
    return Columns[(row - 1) / RowsPerColumn];
}
const Place& PlaceOf(int row)
{
    // Row 11 gives 10 % 10 = 0, the top place again.
    return Places[(row - 1) % RowsPerColumn];
}
} // namespace

QRect ProblemLabelRect(int row)
{
    return { QPoint(ColumnOf(row).labelLeft, PlaceOf(row).labelTop), ProblemLabelSize };
}

QRect AnswerBoxRect(int row)
{
    return { QPoint(ColumnOf(row).boxLeft, PlaceOf(row).boxTop), AnswerBoxSize };
}

QRect PanelRect(int row)
{
    return { QPoint(ColumnOf(row).panelLeft, PlaceOf(row).boxTop), PanelSize };
}

} // namespace sheet_layout
