// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"

#include <string>
#include <utility>

// Settings given once, as on the command line: the boxes' texts and the selected mode.
class FixedSettings : public numora::SettingsView
{
public:
    FixedSettings(std::string minimum, std::string maximum, numora::Mode mode)
        : m_minimum(std::move(minimum))
        , m_maximum(std::move(maximum))
        , m_mode(mode)
    { }

    std::string text(numora::Setting setting) const override
    {
        switch (setting) {
        case numora::Setting::Minimum:
            return m_minimum;
        case numora::Setting::Maximum:
            return m_maximum;
        default:
            return {};
        }
    }

    bool isSelected(numora::Mode mode) const override { return mode == m_mode; }

private:
    std::string m_minimum;
    std::string m_maximum;
    numora::Mode m_mode;
};
