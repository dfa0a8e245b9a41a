// The fixed answers and bus rules of the three processors, driven directly.
#include "wendrax/processor/WendraxAudioProcessor.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"
#include "gainpair/tessik/TessikAudioProcessor.h"
#include "common/LinkTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    using Set = juce::AudioChannelSet;

    juce::AudioProcessor::BusesLayout layout (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout l;
        if (! in.isDisabled()) l.inputBuses.add (in);
        if (! out.isDisabled()) l.outputBuses.add (out);
        return l;
    }

    struct LayoutCase { Set in, out; bool wendrax, lumora, tessik; };

    const Set none, mono = Set::mono(), stereo = Set::stereo(), surround = Set::create5point1();

    const LayoutCase layoutCases[] = {
        //  in                      out       Wendrax Lumora Tessik
        { stereo,                   stereo,   true,   true,  true  },
        { Set::discreteChannels (2), stereo,  true,   false, true  },   // any two-channel input for Wendrax
        { mono,                     stereo,   false,  false, true  },
        { none,                     stereo,   false,  false, true  },
        { mono,                     mono,     false,  true,  true  },
        { stereo,                   mono,     false,  false, true  },
        { none,                     mono,     false,  false, true  },
        { surround,                 surround, false,  false, false },
        { surround,                 stereo,   false,  false, true  },
        { stereo,                   none,     false,  false, false },
    };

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
        for (int index : { -1, 0, 1, 1000 })
            EXPECT_EQ (p.getProgramName (index), juce::String());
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

    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        const auto l = layout (c.in, c.out);
        EXPECT_EQ (wendrax.isBusesLayoutSupported (l), c.wendrax);
        EXPECT_EQ (lumora.isBusesLayoutSupported (l), c.lumora);
        EXPECT_EQ (tessik.isBusesLayoutSupported (l), c.tessik);
    }
}
