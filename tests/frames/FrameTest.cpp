// The fixed answers and bus rules of the three processors, driven directly.
#include "wendrax/processor/WendraxAudioProcessor.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"
#include "gainpair/tessik/TessikAudioProcessor.h"
#include "common/BusLayoutRules.h"
#include "common/LinkTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    using Set = juce::AudioChannelSet;

    // Checks the answers a processor gives whatever its state. It has a name and a tail length in
    // seconds, takes and makes no MIDI, and has an editor. It holds exactly one program, at index
    // 0, whose name is empty. Its default input and output buses are stereo and named Input and
    // Output.
    template <typename Processor>
    void expectFixedAnswers (Processor& p, const char* name, double tail)
    {
        EXPECT_EQ (p.getName(), juce::String (name));
        EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), tail);
        EXPECT_FALSE (p.acceptsMidi());
        EXPECT_FALSE (p.producesMidi());
        EXPECT_FALSE (p.isMidiEffect());
        EXPECT_TRUE (p.hasEditor());
        EXPECT_EQ (p.getNumPrograms(), 1);
        EXPECT_EQ (p.getCurrentProgram(), 0);
        // -1 and 1000 lie outside the single program, yet the name must still come back empty
        // rather than fail.
        for (int index : { -1, 0, 1, 1000 })
            EXPECT_EQ (p.getProgramName (index), juce::String());
        // Asking for program 3 must be ignored: the current program stays 0 afterwards.
        p.setCurrentProgram (3);
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_EQ (p.getBypassParameter(), nullptr);
        EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
        EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), Set::stereo());
        EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), Set::stereo());
    }
}

TEST (ProcessorFrames, FixedAnswers)
{
    ScopedLinkTestEnvironment linkEnv;   // the pair's processors join a private gain link
    WendraxAudioProcessor wendrax;
    LumoraAudioProcessor lumora;
    TessikAudioProcessor tessik;
    expectFixedAnswers (wendrax, "Wendrax", 0.05);
    expectFixedAnswers (lumora, "Lumora", 0.15);
    expectFixedAnswers (tessik, "Tessik", 0.15);
}

TEST (ProcessorFrames, BusLayoutRules)
{
    ScopedLinkTestEnvironment linkEnv;
    WendraxAudioProcessor wendrax;
    LumoraAudioProcessor lumora;
    TessikAudioProcessor tessik;

    // Each rule pairs one bus layout with the expected yes or no of each of the three processors.
    // SCOPED_TRACE prints the rule's description with any failing expectation, so the layout that
    // broke is named.
    for (const auto& rule : BusLayoutRules::rules())
    {
        SCOPED_TRACE (BusLayoutRules::describe (rule));
        const auto l = BusLayoutRules::layoutOf (rule);
        EXPECT_EQ (wendrax.isBusesLayoutSupported (l), rule.wendrax);
        EXPECT_EQ (lumora.isBusesLayoutSupported (l), rule.lumora);
        EXPECT_EQ (tessik.isBusesLayoutSupported (l), rule.tessik);
    }
}
