#pragma once

#include <dialogs.h>

#include <QStringList>

#include <core.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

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

// A generator that gives the values it is told, in order, and 0 once they run out.
struct ScriptedRandom : numora::RandomSource
{
    std::deque<std::int32_t> values;
    std::vector<std::int32_t> bounds; // every bound asked for, in order
    int reseeds = 0;

    void Reseed() override { ++reseeds; }
    std::int32_t Below(std::int32_t bound) override
    {
        bounds.push_back(bound);
        if (values.empty())
            return 0;
        const std::int32_t value = values.front();
        values.pop_front();
        return value;
    }

    // The draws of ComposeProblem for x sign y with the default range 1 to 30 in the
    // addition-and-subtraction mode ("+" or "-").
    void queueProblem(std::int32_t x, char sign, std::int32_t y)
    {
        values.push_back(x - 1);
        values.push_back(y - 1);
        values.push_back(sign == '-' ? 1 : 0);
    }
    void queue(std::initializer_list<std::int32_t> more)
    {
        values.insert(values.end(), more.begin(), more.end());
    }
};

// Records the boxes instead of opening them; a test may pretend one is open.
struct FakeDialogs : Dialogs
{
    QStringList errors;
    QStringList messages;
    bool boxOpen = false;

    void showError(const QString& message) override
    {
        if (!boxOpen)
            errors.append(message);
    }
    void showMessage(const QString& text) override { messages.append(text); }
    bool isBoxOpen() const override { return boxOpen; }
};
