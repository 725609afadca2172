// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"

#include <QRect>
#include <QString>

#include <array>
#include <optional>

// Where the main window's controls stand, in pixels at 96 dpi within the client area.
namespace sheet_layout {

inline constexpr int RowsPerColumn = 10;
inline constexpr QSize ClientSize { 824, 671 };

struct Column
{
    int labelLeft;
    int boxLeft;
    int panelLeft;
};
inline constexpr std::array<Column, 3> Columns { {
    { 24, 151, 214 },
    { 272, 399, 462 },
    { 544, 671, 734 },
} };

struct Place
{
    int labelTop;
    int boxTop;
};
inline constexpr std::array<Place, RowsPerColumn> Places { {
    { 45, 42 },
    { 91, 89 },
    { 137, 135 },
    { 182, 180 },
    { 228, 226 },
    { 274, 272 },
    { 320, 318 },
    { 365, 363 },
    { 411, 409 },
    { 457, 455 },
} };

inline constexpr QSize ProblemLabelSize { 121, 17 };
inline constexpr QSize AnswerBoxSize { 57, 22 };
inline constexpr QSize PanelSize { 22, 22 };
inline constexpr int ProblemFontPixels = 13;
inline constexpr int AnswerFontPixels = 12;
inline constexpr int WindowFontPixels = 11;

/// Geometry of row `row` (1 to 30): its problem label, answer box and indicator panel.
QRect ProblemLabelRect(int row);
QRect AnswerBoxRect(int row);
QRect PanelRect(int row);

enum class Kind { Label, RightAlignedLabel, Box, RadioButton, Button };

struct Control
{
    const char* name;
    Kind kind;
    QRect rect;
    const char* text;
    const char* accessibleName = nullptr; // for boxes, named by their captions
    std::optional<numora::Setting> setting = std::nullopt; // for the settings boxes
};

// The settings, their captions and the buttons, in tab order where they take the focus.
inline constexpr std::array<Control, 14> OtherControls { {
    { "Label34", Kind::Label, { 121, 502, 24, 39 }, "出题\n数值\n范围" },
    { "Label31", Kind::RightAlignedLabel, { 407, 502, 96, 13 }, "速度设定:" },
    { "Label32", Kind::RightAlignedLabel, { 407, 529, 96, 13 }, "题目数量（<10）:" },
    { "Label33", Kind::RightAlignedLabel, { 407, 556, 96, 13 }, "时间设定（秒）:" },
    { "Button1", Kind::Button, { 121, 580, 87, 25 }, "出题" },
    { "Button2", Kind::Button, { 214, 580, 87, 25 }, "阅卷" },
    { "Button4", Kind::Button, { 507, 580, 121, 25 }, "轻松一课" },
    { "Edit31", Kind::Box, { 507, 499, 121, 21 }, "300", "速度设定", numora::Setting::Speed },
    { "Edit32", Kind::Box, { 507, 526, 121, 21 }, "3", "题目数量", numora::Setting::Count },
    { "Edit33", Kind::Box, { 507, 553, 121, 21 }, "60", "时间设定（秒）", numora::Setting::Time },
    { "Edit34", Kind::Box, { 151, 499, 57, 21 }, "1", "出题数值范围：最小值",
        numora::Setting::Minimum },
    { "Edit35", Kind::Box, { 151, 526, 57, 21 }, "30", "出题数值范围：最大值",
        numora::Setting::Maximum },
    { "RadioButton1", Kind::RadioButton, { 240, 501, 113, 17 }, "只出加减" },
    { "RadioButton2", Kind::RadioButton, { 240, 528, 113, 17 }, "加减乘除" },
} };

} // namespace sheet_layout
