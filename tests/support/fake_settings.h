// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"

#include <map>
#include <string>
#include <vector>

// The main window's settings boxes, as plain texts. With a log, every read is recorded there in
// order: "max", "min" or "other" for a box, "add-sub?" or "four?" for a mode button.
struct FakeSettings : numora::SettingsView
{
    std::map<numora::Setting, std::string> texts { { numora::Setting::Speed, "300" },
        { numora::Setting::Count, "3" }, { numora::Setting::Time, "60" },
        { numora::Setting::Minimum, "1" }, { numora::Setting::Maximum, "30" } };
    bool fourOperations = false;
    std::vector<std::string>* log = nullptr;

    FakeSettings() = default;
    explicit FakeSettings(std::vector<std::string>& readLog)
        : log(&readLog)
    { }

    std::string text(numora::Setting setting) const override
    {
        if (log) {
            log->push_back(setting == numora::Setting::Maximum ? "max"
                    : setting == numora::Setting::Minimum      ? "min"
                                                               : "other");
        }
        return texts.at(setting);
    }
    bool isSelected(numora::Mode mode) const override
    {
        if (log)
            log->push_back(mode == numora::Mode::AddSubtract ? "add-sub?" : "four?");
        return (mode == numora::Mode::FourOperations) == fourOperations;
    }
    void set(numora::Setting setting, std::string text) { texts[setting] = std::move(text); }
};
