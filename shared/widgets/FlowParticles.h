#pragma once

#include <juce_graphics/juce_graphics.h>

// Small glowing particles that run along a straight path to show a value travelling: the
// particles on Wendrax's link lines and the pair editors' flow dots. A change queues a few, the
// editor's 16 ms timer releases them one by one and moves them, and each is drawn as a bright
// head with a faint tail. Message thread only.
namespace FlowParticle
{
    constexpr float step = 0.007f;             // movement and release countdown per tick
    constexpr float releaseInterval = 0.12f;   // 18 ticks between releases
    constexpr int maxPerChange = 5;
    constexpr float tailLength = 0.06f;        // of the path

    // Where a path meets a knob (its bounds): centred across it, at the middle of its body.
    inline juce::Point<float> knobEnd (juce::Rectangle<float> knob) noexcept
    {
        return { knob.getX() + 0.5f * knob.getWidth(), knob.getY() + 0.35f * knob.getHeight() };
    }

    // Draws one particle at position t of the path from `from` (0) to `to` (1), travelling
    // towards `to` (direction +1) or towards `from` (-1): a faint tail behind a bright head in
    // `colour`, with a white core.
    void draw (juce::Graphics&, juce::Colour, juce::Point<float> from, juce::Point<float> to, float t, int direction);
}

// The particles of one path in one direction: `count` of them at `positions` (0 at the path's
// start, 1 at its end), `pending` still to be released, the next when `spawnTimer` has run down.
// A fixed array compacted in place: nothing is allocated per change or tick.
template <int size>
struct FlowParticles
{
    static constexpr int capacity = size;

    int count = 0;
    float positions[(size_t) size] {};
    int pending = 0;
    float spawnTimer = 0.0f;

    // A change replaces what was still to be released; its first particle leaves on the next
    // tick.
    void queue (int particles) noexcept
    {
        pending = particles;
        spawnTimer = 0.0f;
    }

    // One tick: a particle is released at `releaseAt` when one is due and there is room (a full
    // path holds its pending particles until one arrives), then every particle moves one step
    // towards 1 (direction +1) or towards 0 (-1) and those that reach it are dropped. Answers
    // whether anything was in flight or pending.
    bool advance (float releaseAt, int direction) noexcept
    {
        if (! isActive())
            return false;

        if (pending > 0)
        {
            spawnTimer -= FlowParticle::step;

            if (spawnTimer <= 0.0f && count < capacity)
            {
                positions[count++] = releaseAt;
                --pending;
                spawnTimer = FlowParticle::releaseInterval;
            }
        }

        int kept = 0;
        for (int i = 0; i < count; ++i)
        {
            const auto t = direction > 0 ? positions[i] + FlowParticle::step : positions[i] - FlowParticle::step;
            if (direction > 0 ? t < 1.0f : t > 0.0f)
                positions[kept++] = t;
        }
        count = kept;

        return true;
    }

    // `steps` ticks at once, as the time that passed while nobody saw them takes the particles:
    // those in flight arrive or move on, those pending leave in their turn. A few hundred ticks
    // see every particle arrive; the ticks after that change nothing and are not taken.
    bool advance (float releaseAt, int direction, int steps) noexcept
    {
        bool active = false;
        for (int s = 0; s < steps && advance (releaseAt, direction); ++s)
            active = true;
        return active;
    }

    bool isActive() const noexcept { return count > 0 || pending > 0; }

    // The box around the particles drawn on the path from `from` to `to`, heads and tails, for
    // particles travelling in `direction` (empty when none shows; one still before the path's
    // start, below 0, is not drawn).
    juce::Rectangle<int> area (juce::Point<float> from, juce::Point<float> to, int direction) const noexcept
    {
        float first = 2.0f, last = -1.0f;
        for (int i = 0; i < count; ++i)
            if (positions[i] >= 0.0f)
            {
                const auto tail = direction > 0 ? positions[i] - FlowParticle::tailLength
                                                : positions[i] + FlowParticle::tailLength;
                first = juce::jmin (first, positions[i], tail);
                last = juce::jmax (last, positions[i], tail);
            }

        if (last < first)
            return {};

        const auto path = to - from;
        const juce::Rectangle<float> box (from + path * juce::jlimit (0.0f, 1.0f, first),
                                          from + path * juce::jlimit (0.0f, 1.0f, last));
        // A head is 2 px wide, a tail 0.6 px: 2 px around the path hold both.
        return box.expanded (2.0f).getSmallestIntegerContainer();
    }

    // Particles in flight and pending are dropped; the spawn timer stays.
    void clear() noexcept
    {
        count = 0;
        pending = 0;
    }
};
