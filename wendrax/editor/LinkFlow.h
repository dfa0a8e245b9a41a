#pragma once

#include "shared/widgets/FlowParticles.h"

// The particles that travel along a linked knob row's line, showing the link carry a change.

// One direction of a row's particles (0 at knob A, 1 at knob B): forward ones are released at
// knob A and travel to B, backward ones the other way. At most 12 in flight.
struct FlowStream : FlowParticles<12>
{
    // How many particles a change of `difference` queues on a knob that steps by `interval`:
    // one per step (at least one, at most five), none below half a step; a knob without steps
    // (the all-pass frequency) queues one for any change.
    static int particlesFor (double difference, double interval) noexcept;

    // `steps` ticks (see FlowParticles::advance): answers whether anything was in flight or
    // pending (the line needs repainting).
    bool advance (bool forward, int steps = 1) noexcept { return FlowParticles::advance (forward ? 0.0f : 1.0f, forward ? 1 : -1, steps); }
};

// The particle record of one linked knob row: the particles in each direction (forward from
// knob A to knob B), and the knob values from which the next changes are measured.
struct LinkFlow
{
    FlowStream forward, backward;
    double lastA = 0.0, lastB = 0.0;
};
