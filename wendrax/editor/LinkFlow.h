#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The particles that travel along a linked knob row's line, showing the link carry a change.
// Each direction is a fixed array compacted in place: nothing is allocated per change or tick.

// One direction of a row's particles: `count` particles at `positions` (0 at knob A, 1 at knob
// B), `pending` still to be released, the next release when `spawnTimer` has run down.
struct FlowStream
{
    static constexpr int capacity = 12;
    static constexpr float step = 0.007f;              // movement and timer run-down per tick
    static constexpr float releaseInterval = 0.12f;    // 18 ticks between releases
    static constexpr int maxPerChange = 5;
    static constexpr float tailLength = 0.06f;         // of the line, behind each particle's head

    int count = 0;
    float positions[capacity] {};
    int pending = 0;
    float spawnTimer = 0.0f;

    // How many particles a change of `difference` queues on a knob that steps by `interval`:
    // one per step (at least one, at most five), none below half a step; a knob without steps
    // (the all-pass frequency) queues one for any change.
    static int particlesFor (double difference, double interval) noexcept;

    // A change replaces what was still to be released; its first particle leaves next tick.
    void queue (int particles) noexcept;

    // One tick: a release when due and there is room, then every particle moves one step
    // towards the far end (1 forward, 0 backward) and those that reach it are dropped.
    // Answers whether anything was in flight or pending (the line needs repainting).
    bool advance (bool forward) noexcept;

    bool isActive() const noexcept { return count > 0 || pending > 0; }

    // Particles in flight and pending are dropped; the spawn timer stays.
    void clear() noexcept;
};

// The particle record of one linked knob row.
struct LinkFlow
{
    juce::Component* knobA = nullptr;
    juce::Component* knobB = nullptr;
    juce::Slider* sliderA = nullptr;
    juce::Slider* sliderB = nullptr;
    int* state = nullptr;            // the row's entry in the editor's link states
    FlowStream forward, backward;
    double lastA = 0.0, lastB = 0.0; // knob values from which the next particle count is measured
    juce::Rectangle<int> askedArea;  // where the particles were when last asked to be repainted
};
