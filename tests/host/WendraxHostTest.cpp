// What only Wendrax shows a host: its parameter values through the host's state round trip,
// and a host change reaching the processing (the rest: PluginHostTest).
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

TEST (WendraxHost, AStateWithWhatItDoesNotKnowIsSavedWithoutIt)
{
    auto plugin = loadWendrax();
    auto second = loadWendrax();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (second, nullptr);

    // Gain L at -7 dB, in Spanish, with some 280 KB of children this build does not know, and
    // no slots: the root's parameters become the live ones.
    juce::XmlElement state ("Parameters");
    state.setAttribute ("languageSpanish", 1);
    auto* gainL = state.createNewChildElement ("PARAM");
    gainL->setAttribute ("id", "gainL");
    gainL->setAttribute ("value", -7.0);
    for (int i = 0; i < 6000; ++i)
    {
        auto* child = state.createNewChildElement ("Junk");
        child->setAttribute ("n", i);
        child->setAttribute ("note", "unknown to this build");
    }
    const auto hostState = hostStateOf (state);
    plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
    const float minusSeven = (float) ((-7.0 + 100.0) / 148.0);
    ASSERT_NEAR (plugin->getParameters()[0]->getValue(), minusSeven, 1.0e-6f);

    // What it saves then, another instance takes.
    const auto back = roundTripState (*plugin, *second);
    EXPECT_NEAR (second->getParameters()[0]->getValue(), minusSeven, 1.0e-6f);
    const auto saved = pluginXml (back);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getIntAttribute ("languageSpanish"), 1);
    EXPECT_EQ (saved->getChildByName ("Junk"), nullptr);
}

TEST (WendraxHost, AHostGainChangeReachesTheProcessing)
{
    auto plugin = loadWendrax();
    ASSERT_NE (plugin, nullptr);

    // -6 dB on the left only.
    auto* gainL = plugin->getParameters()[0];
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
