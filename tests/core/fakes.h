#pragma once

#include "core/random.h"
#include "core/settings.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace numora::testing {

// A random source that hands out scripted draws (0 once they run out) and records every call
// into a log that may be shared with a RecordingSettings.
class ScriptedRandom : public RandomSource
{
public:
    ScriptedRandom(std::vector<std::string>& log, std::deque<std::int32_t> draws = {})
        : m_log(log)
        , m_draws(std::move(draws))
    { }

    void Reseed() override { m_log.push_back("reseed"); }

    std::int32_t Below(std::int32_t bound) override
    {
        m_log.push_back("below " + std::to_string(bound));
        if (m_draws.empty())
            return 0;
        const std::int32_t draw = m_draws.front();
        m_draws.pop_front();
        return draw;
    }

    std::vector<std::string>& m_log;
    std::deque<std::int32_t> m_draws;
};

// Settings whose reads are recorded into a shared log, so tests can see them interleaved with
// the draws.
class RecordingSettings : public SettingsView
{
public:
    explicit RecordingSettings(std::vector<std::string>& log)
        : m_log(log)
    { }

    std::string Text(Setting setting) const override
    {
        m_log.push_back(setting == Setting::Maximum ? "max"
                : setting == Setting::Minimum       ? "min"
                                                    : "other");
        return m_texts.at(setting);
    }

    bool IsSelected(Mode mode) const override
    {
        m_log.push_back(mode == Mode::AddSubtract ? "add-sub?" : "four?");
        return mode == m_mode;
    }

    std::vector<std::string>& m_log;
    std::map<Setting, std::string> m_texts { { Setting::Minimum, "1" },
        { Setting::Maximum, "30" } };
    Mode m_mode = Mode::AddSubtract;
};

} // namespace numora::testing
