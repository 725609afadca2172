// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The game window's layout in pixels at 96 dots per inch, client coordinates.
namespace layout {

struct Place
{
    int left;
    int top;
};

inline constexpr int ClientWidth = 984;
inline constexpr int ClientHeight = 557;

// Falling labels 1 to 10 as the window is created; only their lefts ever take effect, since
// every start parks them above the window first.
inline constexpr std::array<Place, 10> FallingLabels { { { 40, 45 }, { 168, 8 }, { 304, 22 },
    { 416, 59 }, { 536, 22 }, { 592, 59 }, { 8, 8 }, { 216, 74 }, { 663, 22 }, { 32, 102 } } };
inline constexpr int FallingWidth = 150;
inline constexpr int FallingHeight = 25;
inline constexpr int FallingFontPixels = 20;

inline constexpr const char* TypedAnswerLabel = "Label12";
inline constexpr const char* RemainingTimeLabel = "Label14";

// The fixed labels 11 to 14. A width of 0 means the label sizes itself to its text.
struct FixedLabel
{
    const char* name;
    int left;
    int top;
    int width;
    int height;
    int fontPixels;
    const char* text;
};

inline constexpr std::array<FixedLabel, 4> FixedLabels { {
    { "Label11", 22, 512, 0, 29, 24, "输入的答案：" },
    { TypedAnswerLabel, 182, 512, 155, 29, 24, "" },
    { "Label13", 22, 480, 0, 19, 16, "计时：" },
    { RemainingTimeLabel, 68, 480, 61, 19, 16, "" },
} };

inline constexpr int PictureLeft = 104;
inline constexpr int PictureTop = 184;
inline constexpr int PictureWidth = 137;
inline constexpr int PictureHeight = 65;

} // namespace layout
