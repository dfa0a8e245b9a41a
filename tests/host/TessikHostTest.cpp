// Tessik as a host drives it: buses, parameters, processing and the saved state.
#include "HostFixture.h"

#include <gtest/gtest.h>


namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadTessik()
    {
        return loadThroughJuceHost (bundleFile (KV_BUNDLE_TESSIK));
    }

    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    juce::AudioBuffer<float> runBlocks (juce::AudioPluginInstance& plugin, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        for (int done = 0; done < numSamples; done += 480)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, 480);
            plugin.processBlock (buffer, midi);
        }
        return buffer;
    }
}

TEST (TessikHost, BusLayouts)
{
    ScopedPrivateLinkFolder home;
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
    ScopedPrivateLinkFolder home;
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

TEST (TessikHost, DeclaresTrimLinkIdAndBypass)
{
    ScopedPrivateLinkFolder home;
    auto plugin = loadTessik();
    ASSERT_NE (plugin, nullptr);

    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), 3);
    EXPECT_EQ (params[0]->getName (100), "Trim");
    EXPECT_EQ (params[1]->getName (100), "Link ID");
    EXPECT_EQ (params[2]->getName (100), "Bypass");

    struct Case { int index; float normalised; const char* text; };
    const Case cases[] = {
        { 0, 0.5f, "0.0 dB" },
        { 0, 0.5625f, "1.5 dB" },
        { 0, 0.0f, "-12.0 dB" },
        { 0, 1.0f, "12.0 dB" },
        { 1, 0.0f, "1" },
        { 1, 1.0f, "50" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (params[c.index]->getText (c.normalised, 100), c.text) << c.index << " at " << c.normalised;

    EXPECT_FLOAT_EQ (params[0]->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (params[2]->getDefaultValue(), 0.0f);

    // The instance announced itself with a lock file on the Link ID it chose (the first).
    EXPECT_EQ (home.linkFolder().getChildFile ("ID_1").findChildFiles (juce::File::findFiles, false, "tessik_*.lock").size(), 1);
}

TEST (TessikHost, TrimAndBypassShapeTheOutput)
{
    ScopedPrivateLinkFolder home;
    auto plugin = loadTessik();
    ASSERT_NE (plugin, nullptr);
    auto* trim = parameterNamed (*plugin, "Trim");
    auto* bypass = parameterNamed (*plugin, "Bypass");
    ASSERT_NE (trim, nullptr);
    ASSERT_NE (bypass, nullptr);

    plugin->prepareToPlay (48000.0, 480);
    trim->setValueNotifyingHost (0.75f);   // +6 dB
    auto out = runBlocks (*plugin, 9600, 0.25f);
    EXPECT_NEAR (out.getSample (0, 479), 0.25f * std::pow (10.0f, 0.3f), 1.0e-5f);
    EXPECT_NEAR (out.getSample (1, 479), 0.25f * std::pow (10.0f, 0.3f), 1.0e-5f);

    // Tessik's own bypass ramps the trim away (no partner: unity gain).
    bypass->setValueNotifyingHost (1.0f);
    out = runBlocks (*plugin, 9600, 0.25f);
    EXPECT_NEAR (out.getSample (0, 479), 0.25f, 1.0e-6f);
    plugin->releaseResources();
}

TEST (TessikHost, StateCarriesTheTrimAndIgnoresJunk)
{
    ScopedPrivateLinkFolder home;
    auto a = loadTessik();
    auto b = loadTessik();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    parameterNamed (*a, "Trim")->setValueNotifyingHost (0.25f);   // -6 dB
    juce::MemoryBlock saved;
    a->getStateInformation (saved);
    b->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (parameterNamed (*b, "Trim")->getValue(), 0.25f);

    juce::MemoryBlock before;
    b->getStateInformation (before);
    const char junk[] = "VC2!\xff\xff\xff\x7f<PARAMETERS";
    b->setStateInformation (junk, (int) sizeof (junk));
    EXPECT_FLOAT_EQ (parameterNamed (*b, "Trim")->getValue(), 0.25f);
}
