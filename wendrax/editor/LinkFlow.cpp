#include "wendrax/editor/LinkFlow.h"

#include <cmath>

int FlowStream::particlesFor (double difference, double interval) noexcept
{
    if (interval == 0.0)
        return 1;

    const auto d = std::abs (difference);
    if (d < interval / 2.0)
        return 0;

    return juce::jlimit (1, maxPerChange, (int) std::round (d / interval));
}

void FlowStream::queue (int particles) noexcept
{
    pending = particles;
    spawnTimer = 0.0f;
}

bool FlowStream::advance (bool forward) noexcept
{
    if (! isActive())
        return false;

    if (pending > 0)
    {
        spawnTimer -= step;

        // A full stream holds its pending particles until the oldest arrives.
        if (spawnTimer <= 0.0f && count < capacity)
        {
            positions[count++] = forward ? 0.0f : 1.0f;
            --pending;
            spawnTimer = releaseInterval;
        }
    }

    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto t = positions[i] + (forward ? step : -step);
        if (forward ? t < 1.0f : t > 0.0f)
            positions[kept++] = t;
    }
    count = kept;

    return true;
}

void FlowStream::clear() noexcept
{
    count = 0;
    pending = 0;
}
