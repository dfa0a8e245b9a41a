#pragma once

#include "common/LinkTestEnvironment.h"
#include "common/LinkTimerTestAccess.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

// Lumora instances in one process stepped through their link by hand, on the link test
// environment's manual clock.
namespace lumorasteps
{
    // One 100 ms timer period: the clock moves on, then each instance ticks in turn.
    template <typename... Ps>
    void tick (ScopedLinkTestEnvironment& env, Ps&... ps)
    {
        env.advance (100);
        (LinkTimerTestAccess::tick (ps), ...);
    }

    template <typename... Ps>
    void ticks (ScopedLinkTestEnvironment& env, int n, Ps&... ps)
    {
        for (int i = 0; i < n; ++i)
            tick (env, ps...);
    }

    // Moves an instance to a Link ID as the user would: the parameter, a block, a tick. The
    // instance's current Link ID afterwards tells whether it moved.
    inline void moveTo (ScopedLinkTestEnvironment& env, LumoraAudioProcessor& p, int id)
    {
        auto* linkId = p.parameters.getParameter ("linkID");
        linkId->setValueNotifyingHost (linkId->convertTo0to1 ((float) id));

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        env.advance (1);
        LinkTimerTestAccess::tick (p);
    }
}
