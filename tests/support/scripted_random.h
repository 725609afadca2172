// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/random.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

// A generator that gives the values it is told, in order, and 0 once they run out. With a log,
// it also records "reseed" and "below N" there, so a test can see its calls interleaved with the
// settings' reads.
struct ScriptedRandom : numora::RandomSource
{
    std::deque<std::int32_t> values;
    std::vector<std::int32_t> bounds; // every bound asked for, in order
    int reseeds = 0;
    std::vector<std::string>* log = nullptr;

    ScriptedRandom() = default;
    explicit ScriptedRandom(
        std::vector<std::string>& callLog, std::initializer_list<std::int32_t> draws = {})
        : values(draws)
        , log(&callLog)
    { }

    void reseed() override
    {
        ++reseeds;
        if (log)
            log->push_back("reseed");
    }
    std::int32_t below(std::int32_t bound) override
    {
        bounds.push_back(bound);
        if (log)
            log->push_back("below " + std::to_string(bound));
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
