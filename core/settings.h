// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace numora {

/// The settings boxes of the main window.
enum class Setting { Speed, Count, Time, Minimum, Maximum };
inline constexpr int SettingCount = 5;

/// The two mode buttons: addition and subtraction only, or all four operations.
enum class Mode { AddSubtract, FourOperations };

/// A live view of the settings: every call returns the control's state at that moment.
class SettingsView
{
public:
    virtual ~SettingsView() = default;

    /// The current text of a setting's box, UTF-8.
    virtual std::string text(Setting setting) const = 0;

    /// Whether the button of `mode` is selected now.
    virtual bool isSelected(Mode mode) const = 0;
};

} // namespace numora
