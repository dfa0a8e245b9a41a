/*
 * Turns watched dB values into flow dots. Both overloads share one template: it holds the old and
 * new values within maxWatchedDb, rounds them to tenths, and queues one dot per tenth of change,
 * capped at maxQueued.
 */
#include "gainpair/editor/FlowDots.h"

#include <cmath>
#include <cstdlib>

namespace
{
    // The value in tenths of a dB, as an integer.
    long tenthsOf (double valueDb) noexcept
    {
        const auto held = juce::jlimit (-FlowDots::maxWatchedDb, FlowDots::maxWatchedDb, valueDb);
        // lround rounds halves away from zero: 0.25 dB gives 2.5, then 3 tenths.
        return std::lround (held * 10.0);
    }

    template <typename Last>
    void queue (FlowDots& dots, Last& lastValue, double newValue) noexcept
    {
        if (! std::isfinite (newValue))
            return;

        const auto newTenths = tenthsOf (newValue);
        const auto lastTenths = tenthsOf ((double) lastValue);
        const auto steps = std::labs (newTenths - lastTenths);

        if (steps == 0)
            return;

        // The rounded value is stored, so 1.04 followed by 1.06 compares 10 with 11 tenths and
        // queues one dot.
        lastValue = (Last) ((double) newTenths / 10.0);
        dots.queue ((int) juce::jmin (steps, (long) FlowDots::maxQueued));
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
