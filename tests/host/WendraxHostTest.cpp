// Wendrax as a host drives it: buses, parameters, processing and the saved state.
#include "HostFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadWendrax()
    {
        return loadThroughJuceHost (bundleFile (KV_BUNDLE_WENDRAX));
    }
}

TEST (WendraxHost, BusLayouts)
{
    auto plugin = loadWendrax();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");

    const auto stereo = juce::AudioChannelSet::stereo(), mono = juce::AudioChannelSet::mono();
    struct Case { juce::AudioChannelSet in, out; bool accepted; };
    const Case cases[] = {
        { stereo, stereo, true },
        { mono, stereo, false },
        { mono, mono, false },
        { stereo, mono, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        EXPECT_EQ (plugin->checkBusesLayoutSupported (makeLayout (c.in, c.out)), c.accepted);
    }
}

TEST (WendraxHost, ProcessesABlockAndKeepsItsState)
{
    auto plugin = loadWendrax();
    auto second = loadWendrax();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (second, nullptr);

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, 0.25f * std::sin (0.05f * (float) i));
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

    juce::MemoryBlock original;
    plugin->getStateInformation (original);
    EXPECT_GT (original.getSize(), 0u);
    EXPECT_EQ (roundTripState (*plugin, *second), original);
    plugin->releaseResources();
}

TEST (WendraxHost, ParameterValuesSurviveTheHostsStateRoundTripBitForBit)
{
    auto plugin = loadWendrax();
    auto second = loadWendrax();
    auto third = loadWendrax();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_NE (third, nullptr);

    // The plug-in's own 30 parameters (the host may list a bypass of its own after them).
    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), 30);
    std::vector<float> set;
    for (int i = 0; i < 30; ++i)
    {
        set.push_back (std::fmod (0.29f + 0.173f * (float) i, 1.0f));
        params[i]->setValueNotifyingHost (set.back());
    }

    // The values arrive (snapped to their steps, booleans to off or on) ...
    const auto back = roundTripState (*plugin, *second);
    for (int i = 0; i < 30; ++i)
    {
        auto* prm = second->getParameters()[i];
        SCOPED_TRACE (prm->getName (40).toStdString());
        if (prm->getNumSteps() == 2)
            EXPECT_EQ (prm->getValue() > 0.5f, set[(size_t) i] > 0.5f);
        else
            EXPECT_NEAR (prm->getValue(), set[(size_t) i], 0.01f);
    }

    // ... and from then on every save and reload keeps them bit for bit.
    EXPECT_EQ (roundTripState (*second, *third), back);
    for (int i = 0; i < 30; ++i)
    {
        const float a = second->getParameters()[i]->getValue(), b = third->getParameters()[i]->getValue();
        EXPECT_EQ (std::memcmp (&a, &b, sizeof (float)), 0) << params[i]->getName (40);
    }
}
