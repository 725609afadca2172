#pragma once

#include <random.h>

#include <deque>

// Hands out queued draws (0 once they run out) and counts the re-seeds.
class QueuedRandom : public numora::RandomSource
{
public:
    explicit QueuedRandom(std::deque<std::int32_t> draws = {})
        : draws(std::move(draws))
    { }

    void Reseed() override { ++reseeds; }

    std::int32_t Below(std::int32_t) override
    {
        if (draws.empty())
            return 0;
        const std::int32_t draw = draws.front();
        draws.pop_front();
        return draw;
    }

    std::deque<std::int32_t> draws;
    int reseeds = 0;
};
