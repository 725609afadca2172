#pragma once

#include "core/settings.h"

#include <map>
#include <string>

// The main window's settings boxes, as plain texts.
struct FakeSettings : numora::SettingsView
{
    std::map<numora::Setting, std::string> texts { { numora::Setting::Speed, "300" },
        { numora::Setting::Count, "3" }, { numora::Setting::Time, "60" },
        { numora::Setting::Minimum, "1" }, { numora::Setting::Maximum, "30" } };
    bool fourOperations = false;

    std::string Text(numora::Setting setting) const override { return texts.at(setting); }
    bool IsSelected(numora::Mode mode) const override
    {
        return (mode == numora::Mode::FourOperations) == fourOperations;
    }
    void set(numora::Setting setting, std::string text) { texts[setting] = std::move(text); }
};
