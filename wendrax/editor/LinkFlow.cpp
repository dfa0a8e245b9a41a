/*
 * Turns a knob change into a particle count for a link line. The count is the number of steps
 * moved, rounded. A change under half a step gives none, and a knob with no steps gives one.
 */
#include "wendrax/editor/LinkFlow.h"

#include <cmath>

int FlowStream::particlesFor (double difference, double interval) noexcept
{
    if (interval == 0.0)
        return 1;

    const auto d = std::abs (difference);
    if (d < interval / 2.0)
        return 0;

    return juce::jlimit (1, FlowParticle::maxPerChange, (int) std::round (d / interval));
}
