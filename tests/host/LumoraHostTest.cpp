// What only Lumora shows a host: its gain after the ramp, the host's bypass, and its state
// (the rest: PluginHostTest).
#include "HostFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadLumora()
    {
        return loadThroughJuceHost (bundleFile (KV_BUNDLE_LUMORA));
    }

    // The bundle joins the gain link in the user's application-data folder: a link folder of
    // its own for each test.
    struct LumoraHost : ::testing::Test
    {
        ScopedPrivateLinkFolder linkFolder;
    };

    // The plug-in's own "Bypass" parameter, third in its list (not the host's bypass switch).
    juce::AudioProcessorParameter* pluginBypass (juce::AudioPluginInstance& plugin)
    {
        const auto& params = plugin.getParameters();
        // Returns nullptr when the plug-in lists fewer than three parameters, so the caller's
        // ASSERT_NE stops the test instead of indexing past the end.
        return params.size() > 2 ? params[2] : nullptr;
    }

    // Processes `numSamples` of a constant 0.5 in blocks of 480 and returns the last sample.
    float runConstant (juce::AudioPluginInstance& plugin, int numSamples, bool hostBypassed = false)
    {
        // One two-channel, 480-sample buffer is reused and refilled with 0.5 before every block,
        // because processBlock writes its output over the input in place.
        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        // Runs whole blocks until at least numSamples are done: 9600 gives 20 blocks, 960 gives 2.
        for (int done = 0; done < numSamples; done += 480)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 480);
            if (hostBypassed)
                plugin.processBlockBypassed (buffer, midi);
            else
                plugin.processBlock (buffer, midi);
        }
        // Only the last sample of the right channel in the final block is checked, which is well
        // past the ramp.
        return buffer.getSample (1, 479);
    }
}

TEST_F (LumoraHost, AppliesItsGainAfterTheRamp)
{
    auto plugin = loadLumora();
    ASSERT_NE (plugin, nullptr);
    // Same rate and block size that runConstant uses, so the 7200-sample ramp ends inside the 9600
    // samples run per case.
    plugin->prepareToPlay (48000.0, 480);

    // factor is the linear gain 10^(dB/20), so -6 dB gives 10^-0.3, about 0.501; the bypassed row
    // expects unity gain.
    struct Case { float gainDb; bool bypass; float factor; };
    const Case cases[] = {
        { -6.0f, false, std::pow (10.0f, -0.3f) },
        { 12.0f, false, std::pow (10.0f, 0.6f) },
        { 12.0f, true, 1.0f },
        { -48.0f, false, std::pow (10.0f, -2.4f) },
    };

    auto* gain = parameterNamed (*plugin, "Gain");
    auto* bypass = pluginBypass (*plugin);
    ASSERT_NE (gain, nullptr);
    ASSERT_NE (bypass, nullptr);

    // All cases run on one instance in order, so each ramp starts from the previous case's gain.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gainDb);
        // Normalised value maps -48..+48 dB linearly: -6 dB gives 42/96 = 0.4375, +12 gives 0.625,
        // and -48 gives 0.
        gain->setValueNotifyingHost ((c.gainDb + 48.0f) / 96.0f);
        bypass->setValueNotifyingHost (c.bypass ? 1.0f : 0.0f);
        // 0.15 s at 48 kHz is 7200 samples; 9600 leave the ramp behind.
        EXPECT_NEAR (runConstant (*plugin, 9600), 0.5f * c.factor, 1.0e-4f * c.factor);
    }
}

TEST_F (LumoraHost, HostBypassPassesTheAudioUnchanged)
{
    auto plugin = loadLumora();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 480);
    // +18 dB is 66/96 = 0.6875; the 9600-sample run lets the ramp finish, so the gain is fully
    // engaged before the host bypasses.
    parameterNamed (*plugin, "Gain")->setValueNotifyingHost ((18.0f + 48.0f) / 96.0f);
    runConstant (*plugin, 9600);

    // Exact equality: under the host's bypass the 0.5 input must come out untouched despite the
    // +18 dB gain.
    EXPECT_EQ (runConstant (*plugin, 960, true), 0.5f);
}

TEST_F (LumoraHost, StateCarriesTheParametersToAnotherInstance)
{
    auto a = loadLumora();
    auto b = loadLumora();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    parameterNamed (*a, "Gain")->setValueNotifyingHost (0.75f);   // +24 dB
    pluginBypass (*a)->setValueNotifyingHost (1.0f);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    b->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_FLOAT_EQ (parameterNamed (*b, "Gain")->getValue(), 0.75f);
    // Checked as above 0.5 rather than equal to 1.
    EXPECT_GT (pluginBypass (*b)->getValue(), 0.5f);

    auto xml = pluginXml (state);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    // Instance a never had its editor touched, so its saved editor settings are expected at width
    // 300, scale 1.0 and tooltips "0".
    EXPECT_EQ (xml->getIntAttribute ("editorWidth"), 300);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("uiScale"), 1.0);
    EXPECT_EQ (xml->getStringAttribute ("tooltipsOn"), "0");
}

TEST_F (LumoraHost, StateFromTheHostIsScreened)
{
    auto plugin = loadLumora();
    ASSERT_NE (plugin, nullptr);

    struct Case { const char* what; const char* tag; const char* width; const char* scale; int expectedWidth; double expectedScale; };
    // Cases share one instance and depend on their order. The first stores width 900 as 700 and
    // keeps scale 0.75. The second has a root other than PARAMETERS, so nothing loads and the
    // first case's 700 and 0.75 remain. The third stores 250 as 300 and resets scale 7 to 1.0.
    const Case cases[] = {
        { "clamped width, scale in range", "PARAMETERS", "900", "0.75", 700, 0.75 },
        { "other root: nothing changes", "Other", "500", "0.5", 700, 0.75 },
        { "narrow width, scale out of range", "PARAMETERS", "250", "7", 300, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryBlock before;
        // Each case edits the plug-in's current state, so only the tag and the two attributes
        // differ from what it holds.
        plugin->getStateInformation (before);
        auto xml = pluginXml (before);
        ASSERT_NE (xml, nullptr);
        xml->setTagName (c.tag);
        xml->setAttribute ("editorWidth", c.width);
        xml->setAttribute ("uiScale", c.scale);
        const auto hostState = hostStateOf (*xml);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());

        juce::MemoryBlock after;
        // Saving again shows what setStateInformation actually kept.
        plugin->getStateInformation (after);
        auto saved = pluginXml (after);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getIntAttribute ("editorWidth"), c.expectedWidth);
        EXPECT_DOUBLE_EQ (saved->getDoubleAttribute ("uiScale"), c.expectedScale);
    }
}
