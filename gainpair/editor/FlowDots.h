#pragma once

#include "shared/widgets/FlowParticles.h"

// Small glowing dots that run along a horizontal line through a pair editor's main knob to show
// gain travelling along the link. The editor's 16 ms timer queues dots when a watched value
// changes and moves them; the editor draws them over its children. Message thread only.
struct FlowDots : FlowParticles<20>
{
    static constexpr int maxDots = capacity;                       // live dots at most
    static constexpr int maxQueued = FlowParticle::maxPerChange;   // dots queued per change at most

    // Where the dots start on their path: out-flow dots at the knob, in-flow dots far enough
    // before the path's start that they wait about as long as an out-flow dot takes to cross.
    static constexpr float outFlowStart = 0.0f;
    static constexpr float inFlowStart = -1.008f;

    // Watched values come from the shared record too: they are held within this range before
    // they are rounded.
    static constexpr double maxWatchedDb = 1000.0;
};

// A watched value as the last value keeps it: held within +-maxWatchedDb and rounded to 0.1 dB
// (halves away from zero). A value that is not a finite number gives 0.
double flowValueToTenth (double valueDb) noexcept;

// When the new value, rounded to 0.1 dB, differs from the last one: the last value takes it and
// up to five dots (one per 0.1 dB of change) are queued at once, replacing any still pending.
// A value that is not a finite number queues nothing and leaves the last value alone.
void queueFlowDots (FlowDots&, double& lastValue, double newValue) noexcept;
void queueFlowDots (FlowDots&, float& lastValue, double newValue) noexcept;

// One tick, or `steps` at once: spawns the next queued dot at `startPosition` when its
// countdown runs out and a slot is free, then advances every live dot and removes those that
// reached the path's end.
inline void tickFlowDots (FlowDots& dots, float startPosition, int steps = 1) noexcept
{
    dots.advance (startPosition, 1, steps);
}
