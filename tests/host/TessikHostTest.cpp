// What only Tessik shows a host: its lock file, trim and bypass on the output, the host's own
// bypass, and its state (the rest: PluginHostTest).
#include "HostFixture.h"

#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadTessik()
    {
        return loadThroughJuceHost (bundleFile (KV_BUNDLE_TESSIK));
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

TEST (TessikHost, AnnouncesItselfWithALockFile)
{
    // The instance announced itself with a lock file on the Link ID it chose (the first free).
    ScopedPrivateLinkFolder linkFolder;
    auto plugin = loadTessik();
    ASSERT_NE (plugin, nullptr);
    const auto chosen = linkFolder.linkFolder().getChildFile ("ID_" + juce::String (linkFolder.firstFreeLinkId()));
    EXPECT_EQ (chosen.findChildFiles (juce::File::findFiles, false, "tessik_*.lock").size(), 1);
}

TEST (TessikHost, TrimAndBypassShapeTheOutput)
{
    ScopedPrivateLinkFolder linkFolder;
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
    ScopedPrivateLinkFolder linkFolder;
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

TEST (TessikHost, UnderTheHostsBypassItPassesTheAudioAndTellsLumoraItAppliesNothing)
{
    ScopedPrivateLinkFolder linkFolder;

    // This program's own Lumora (the processor, not a bundle) leads the first free Link ID at
    // +6 dB: its compensation read-out is what the Tessik bundle writes back into the shared
    // record.
    LumoraAudioProcessor lumora;
    ASSERT_EQ (lumora.getCurrentLinkId(), linkFolder.firstFreeLinkId());
    lumora.prepareToPlay (48000.0, 480);
    auto* gain = lumora.parameters.getParameter ("gain");
    gain->setValueNotifyingHost (gain->convertTo0to1 (6.0f));

    auto tessik = loadTessik();
    ASSERT_NE (tessik, nullptr);
    tessik->prepareToPlay (48000.0, 480);
    parameterNamed (*tessik, "Trim")->setValueNotifyingHost ((2.0f + 12.0f) / 24.0f);

    juce::AudioBuffer<float> buffer (2, 480), input (2, 480);
    juce::MidiBuffer midi;
    const auto run = [&] (bool hostBypass)
    {
        buffer.clear();
        lumora.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 480; ++i)
                buffer.setSample (ch, i, 0.25f * std::sin (0.01f * (float) (i + 7 * ch)));
        input.makeCopyOf (buffer);

        // JUCE's host engages the plug-in's VST3 bypass switch (the one JUCE's wrapper adds) for
        // a bypassed block.
        if (hostBypass)
            tessik->processBlockBypassed (buffer, midi);
        else
            tessik->processBlock (buffer, midi);
    };

    run (false);
    EXPECT_FLOAT_EQ (lumora.getTotalAppliedDb(), -4.0f);

    run (true);
    ASSERT_NE (tessik->getBypassParameter(), nullptr);
    EXPECT_GT (tessik->getBypassParameter()->getValue(), 0.5f);
    int changed = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 480; ++i)
            changed += buffer.getSample (ch, i) != input.getSample (ch, i) ? 1 : 0;
    EXPECT_EQ (changed, 0);
    EXPECT_FLOAT_EQ (lumora.getTotalAppliedDb(), 0.0f);

    run (false);
    EXPECT_FLOAT_EQ (lumora.getTotalAppliedDb(), -4.0f);
}
