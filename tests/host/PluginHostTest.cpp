// Each bundle as a host drives it: buses, processing with its state round trip, its own editor
// and its parameters in host order. One table row per plug-in (Bundles.cpp).
#include "Bundles.h"
#include "HostFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class PluginHost : public ::testing::TestWithParam<BundleCase>
    {
    protected:
        ScopedPrivateLinkFolder linkFolder;

        std::unique_ptr<juce::AudioPluginInstance> load() const
        {
            return loadThroughJuceHost (bundleFile (GetParam().bundlePath));
        }
    };
}

TEST_P (PluginHost, BusLayouts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");

    // A host can only propose a layout for the buses the plug-in has: one main input and one
    // main output, here of mono and stereo sets.
    for (const auto& rule : BusLayoutRules::rules())
    {
        const auto hostable = [] (const juce::AudioChannelSet& s)
        {
            return s == juce::AudioChannelSet::mono() || s == juce::AudioChannelSet::stereo();
        };
        if (! hostable (rule.in) || ! hostable (rule.out))
            continue;

        SCOPED_TRACE (BusLayoutRules::describe (rule));
        EXPECT_EQ (plugin->checkBusesLayoutSupported (BusLayoutRules::layoutOf (rule)), rule.*(GetParam().acceptsLayout));
    }
}

TEST_P (PluginHost, ProcessesABlockAndKeepsItsState)
{
    auto plugin = load();
    auto second = load();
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

TEST_P (PluginHost, OpensItsOwnEditor)
{
    // The plug-in's own editor, not the framework's generic one: its view opens at its default size.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), GetParam().editorWidth);
    EXPECT_EQ (editor->getHeight(), GetParam().editorHeight);
}

TEST_P (PluginHost, ParametersInHostOrder)
{
    const auto& bundle = GetParam();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto& params = plugin->getParameters();
    const int own = (int) bundle.parameters.size();
    ASSERT_GE (params.size(), own);

    for (int i = 0; i < own; ++i)
    {
        const auto& row = bundle.parameters[(size_t) i];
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

        // The pair starts on the first free Link ID, which is the default unless the test's
        // link folder marks Link IDs taken.
        if (juce::String (row.id) == "linkID")
            EXPECT_EQ (p->getCurrentValueAsText(), juce::String (linkFolder.firstFreeLinkId()));
        else
            EXPECT_NEAR (p->getValue(), row.defaultNormalised, 1.0e-4);
    }

    for (const auto& t : bundle.texts)
        EXPECT_EQ (params[t.index]->getText (t.normalised, 100), t.text) << t.index << " at " << t.normalised;

    // Anything after the plug-in's own parameters is the host bypass that the framework adds
    // because the processor offers none of its own; the plug-in's "Bypass" stays an ordinary
    // parameter.
    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    for (int i = own; i < params.size(); ++i)
        EXPECT_EQ (params[i], hostBypass);
    EXPECT_LE (params.size(), own + 1);
    EXPECT_NE (parameterNamed (*plugin, "Bypass"), hostBypass);
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginHost, ::testing::ValuesIn (bundles()),
                          [] (const auto& info) { return std::string (info.param.name); });
