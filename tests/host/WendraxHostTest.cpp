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

TEST (WendraxHost, ParametersInHostOrder)
{
    auto plugin = loadWendrax();
    ASSERT_NE (plugin, nullptr);

    // Normalised defaults worked out from each range: (default - start) / (end - start), or
    // through the power mapping for the two frequencies.
    struct Row { const char* id; const char* name; const char* label; double defaultNormalised; };
    const Row rows[] = {
        { "gainL", "Gain L", "dB", 100.0 / 148.0 },
        { "panL", "Pan L", "%", 0.0 },
        { "delayL", "Delay L", "ms", 0.0 },
        { "apFcL", "APF Freq L", "Hz", std::pow (999.0 / 19999.0, 0.2313) },
        { "apPhaseL", "APF Phase L", "deg", 0.0 },
        { "apQL", "APF Q L", "", 0.9 / 19.9 },
        { "apOrder2L", "APF 2nd Order L", "", 0.0 },
        { "polarityL", "Inv Polarity L", "", 0.0 },
        { "gainR", "Gain R", "dB", 100.0 / 148.0 },
        { "panR", "Pan R", "%", 1.0 },
        { "delayR", "Delay R", "ms", 0.0 },
        { "apFcR", "APF Freq R", "Hz", std::pow (999.0 / 19999.0, 0.2313) },
        { "apPhaseR", "APF Phase R", "deg", 0.0 },
        { "apQR", "APF Q R", "", 0.9 / 19.9 },
        { "apOrder2R", "APF 2nd Order R", "", 0.0 },
        { "polarityR", "Inv Polarity R", "", 0.0 },
        { "width", "Width", "%", 0.2 },
        { "asymmetry", "Asymmetry", "deg", 0.5 },
        { "rotation", "Rotation", "deg", 0.5 },
        { "trimOut", "Trim Out", "dB", 48.0 / 72.0 },
        { "midGain", "Mid", "dB", 48.0 / 72.0 },
        { "sideGain", "Side", "dB", 48.0 / 72.0 },
        { "muteL", "Mute L", "", 0.0 },
        { "muteR", "Mute R", "", 0.0 },
        { "muteMid", "Mute Mid", "", 0.0 },
        { "muteSide", "Mute Side", "", 0.0 },
        { "mono", "Mono", "", 0.0 },
        { "bypass", "Bypass", "", 0.0 },
        { "monoMakerFreq", "Bass Mono Freq", "Hz", 0.0 },
        { "monoMakerInt", "Bass Mono Intensity", "%", 0.0 },
    };

    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), 30);

    for (int i = 0; i < 30; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        auto* p = dynamic_cast<juce::HostedAudioProcessorParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        // The host's number for a parameter is derived from its id (its hash, top bit clear).
        const auto expectedNumber = (juce::uint32) juce::String (row.id).hashCode() & 0x7fffffffu;
        EXPECT_EQ (p->getParameterID(), juce::String (expectedNumber));
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getLabel(), row.label);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_NEAR (p->getDefaultValue(), row.defaultNormalised, 1.0e-4);
        EXPECT_NEAR (p->getValue(), row.defaultNormalised, 1.0e-4);
    }

    // Anything after the thirty is the host bypass that the framework adds because the
    // processor offers none of its own; "bypass" above stays an ordinary parameter.
    for (int i = 30; i < params.size(); ++i)
        EXPECT_EQ (params[i], plugin->getBypassParameter());
    EXPECT_LE (params.size(), 31);

    // A host change of the gain reaches the processing: -6 dB on the left only.
    auto* gainL = params[0];
    gainL->setValueNotifyingHost ((float) ((-6.0 + 100.0) / 148.0));
    plugin->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 256);
        plugin->processBlock (buffer, midi);
    }
    EXPECT_NEAR (buffer.getSample (0, 255), 0.5 * std::pow (10.0, -6.0 / 20.0), 1.0e-4);
    EXPECT_NEAR (buffer.getSample (1, 255), 0.5, 1.0e-4);
    plugin->releaseResources();
}

TEST (WendraxHost, OpensItsOwnEditor)
{
    // The plug-in's own editor, not the framework's generic one: its view opens at the default
    // width of 380 with the 12 : 29 aspect ratio.
    auto plugin = loadWendrax();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 380);
    EXPECT_EQ (editor->getHeight(), 918);
}
