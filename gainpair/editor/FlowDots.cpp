#include "gainpair/editor/FlowDots.h"

#include <cmath>
#include <cstdlib>

void FlowDots::clear() noexcept
{
    count = 0;
    pending = 0;
}

namespace
{
    // The value in tenths of a dB, as an integer.
    long tenthsOf (double valueDb) noexcept
    {
        const auto held = juce::jlimit (-FlowDots::maxWatchedDb, FlowDots::maxWatchedDb, valueDb);
        return std::lround (held * 10.0);
    }

    template <typename Last>
    void queue (FlowDots& dots, Last& lastValue, double newValue) noexcept
    {
        if (! std::isfinite (newValue))
            return;

        const auto n = tenthsOf (newValue);
        const auto p = tenthsOf ((double) lastValue);
        const auto steps = std::labs (n - p);

        if (steps == 0)
            return;

        lastValue = (Last) ((double) n / 10.0);
        dots.pending = (int) juce::jmin (steps, (long) FlowDots::maxQueued);
        dots.spawnTimer = 0.0f;
    }
}

double flowValueToTenth (double valueDb) noexcept
{
    return std::isfinite (valueDb) ? (double) tenthsOf (valueDb) / 10.0 : 0.0;
}

void queueFlowDots (FlowDots& dots, double& lastValue, double newValue) noexcept
{
    queue (dots, lastValue, newValue);
}

void queueFlowDots (FlowDots& dots, float& lastValue, double newValue) noexcept
{
    queue (dots, lastValue, newValue);
}

void tickFlowDots (FlowDots& dots, float startPosition) noexcept
{
    if (dots.pending > 0)
    {
        dots.spawnTimer -= FlowDots::stepPerTick;

        // With every slot taken the countdown stays run out, so a dot spawns on the first tick
        // with a free slot.
        if (dots.spawnTimer <= 0.0f && dots.count < FlowDots::maxDots)
        {
            dots.positions[dots.count++] = startPosition;
            --dots.pending;
            dots.spawnTimer = FlowDots::spawnInterval;
        }
    }

    int kept = 0;
    for (int i = 0; i < dots.count; ++i)
    {
        const auto moved = dots.positions[i] + FlowDots::stepPerTick;
        if (moved < 1.0f)
            dots.positions[kept++] = moved;
    }
    dots.count = kept;
}

void drawFlowDot (juce::Graphics& g, juce::Colour colour, float t, juce::Point<float> from, juce::Point<float> to)
{
    const auto path = to - from;
    const auto head = from + path * t;
    const auto tail = from + path * juce::jmax (t - FlowDots::trailLength, 0.0f);

    g.setColour (colour.withAlpha (0.3f));
    juce::Path trail;
    trail.startNewSubPath (tail);
    trail.lineTo (head);
    g.strokePath (trail, juce::PathStrokeType (0.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (colour.withAlpha (0.9f));
    g.fillEllipse (head.x - 1.0f, head.y - 1.0f, 2.0f, 2.0f);

    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.fillEllipse (head.x - 0.45f, head.y - 0.45f, 0.9f, 0.9f);
}
