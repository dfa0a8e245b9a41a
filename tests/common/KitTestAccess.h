#pragma once

#include "shared/widgets/KestrovanKnob.h"
#include "shared/widgets/KestrovanMeter.h"

#include <functional>

// The kit's friend accessors: tests drive the widgets' timers and the meter's clock by hand and
// read the meter's levels and settings, which are drawn only as pixels.

// The knob's animation timer: one tick is one 16 ms step of the trail, the flash and the fine rings.
struct KnobTestAccess
{
    static void tick (KestrovanKnob& knob, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            knob.timerCallback();
    }

    static bool isAnimating (const KestrovanKnob& knob)  { return knob.isTimerRunning(); }
};

struct MeterTestAccess
{
    static void tick (KestrovanMeter& m, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            m.timerCallback();
    }

    static void setClock (KestrovanMeter& m, std::function<double()> clock)  { m.clock = std::move (clock); }

    // Whether its own timer runs (while a hidden meter is fed, the feed takes its place).
    static bool isTicking (const KestrovanMeter& m)  { return m.isTimerRunning(); }

    // What the meter shows, as numbers.
    static const MeterLevels& levelsOf (const KestrovanMeter& m)  { return m.levels; }

    struct Settings { float attackMs, releaseMs, rmsWindowMs, brightness; };

    static Settings settingsOf (const KestrovanMeter& m)
    {
        return { m.levels.getAttackMs(), m.levels.getReleaseMs(), m.levels.getRmsWindowMs(), m.brightness };
    }
};
