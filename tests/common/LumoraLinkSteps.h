#pragma once

#include "common/LinkTestEnvironment.h"
#include "common/LinkTimerTestAccess.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

// Lumora instances in one process stepped through their link by hand, on the link test
// environment's manual clock.
namespace lumorasteps
{
    // Sets a parameter to a plain value, as the host's automation would.
    inline void setParam (LumoraAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    // One block of silence.
    inline void block (LumoraAudioProcessor& p, int numSamples = 64)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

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
        setParam (p, "linkID", (float) id);
        block (p);

        env.advance (1);
        LinkTimerTestAccess::tick (p);
    }
}
