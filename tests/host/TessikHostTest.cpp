// Tessik as a host drives it: buses, parameters, processing and the saved state.
#include "HostFixture.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadTessik()
    {
        return loadThroughJuceHost (bundleFile (KV_BUNDLE_TESSIK));
    }
}

TEST (TessikHost, BusLayouts)
{
    auto plugin = loadTessik();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");

    const auto stereo = juce::AudioChannelSet::stereo(), mono = juce::AudioChannelSet::mono();
    struct Case { juce::AudioChannelSet in, out; bool accepted; };
    const Case cases[] = {
        { stereo, stereo, true },
        { mono, mono, true },
        { stereo, mono, true },
        { mono, stereo, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        EXPECT_EQ (plugin->checkBusesLayoutSupported (makeLayout (c.in, c.out)), c.accepted);
    }
}

TEST (TessikHost, ProcessesABlockAndKeepsItsState)
{
    auto plugin = loadTessik();
    auto second = loadTessik();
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
