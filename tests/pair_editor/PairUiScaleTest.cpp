// The UI scale on top of the host's display scale, the drift check that follows a restored
// setting, and the saved width across a state load while the editor is open.
#include "PairEditorTestSupport.h"

#include <gtest/gtest.h>

using namespace pairtest;

namespace
{
    float scaleOf (const juce::Component& c)
    {
        const auto t = c.getTransform();
        return (std::abs (t.mat00) + std::abs (t.mat11)) / 2.0f;
    }

    void tick (TestPairEditor& e, int n = 3)
    {
        for (int i = 0; i < n; ++i)
            e.timerCallback();
    }

    // A state of the stand-in processor with the given settings.
    juce::MemoryBlock stateWith (float uiScale, int editorWidth)
    {
        TestPairProcessor source;
        source.uiScale = uiScale;
        source.editorWidth = editorWidth;
        juce::MemoryBlock blob;
        source.getStateInformation (blob);
        return blob;
    }
}

TEST (PairUiScale, AppliesOnTopOfTheHostScaleAndTheDriftCheckLeavesItAlone)
{
    const struct { float host, saved; } cases[] = {
        { 1.0f, 1.0f }, { 1.0f, 1.25f }, { 1.0f, 0.8f },
        { 2.0f, 1.0f }, { 2.0f, 1.25f }, { 2.0f, 0.5f }, { 1.5f, 1.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.host) + " x " + juce::String (c.saved));
        TestPairProcessor p;
        p.uiScale = c.saved;
        p.editorWidth = 420;
        TestPairEditor e (p, PairPlugin::lumora);

        // The host tells the editor its display scale after creating it, and may repeat it.
        e.setScaleFactor (c.host);
        EXPECT_FLOAT_EQ (scaleOf (e), c.host * c.saved);
        tick (e);
        EXPECT_FLOAT_EQ (scaleOf (e), c.host * c.saved);
        EXPECT_EQ (e.getWidth(), 420);
        EXPECT_EQ (p.editorWidth.load(), 420);
        EXPECT_FLOAT_EQ (p.uiScale.load(), c.saved);

        e.setScaleFactor (c.host);
        tick (e);
        EXPECT_FLOAT_EQ (scaleOf (e), c.host * c.saved);
    }
}

TEST (PairUiScale, AnOpenEditorFollowsARestoredStateAndKeepsItsWidth)
{
    for (const float host : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (host);
        TestPairProcessor p;
        p.editorWidth = 400;
        TestPairEditor e (p, PairPlugin::tessik);
        e.setScaleFactor (host);
        tick (e);
        ASSERT_FLOAT_EQ (scaleOf (e), host);

        const auto blob = stateWith (1.25f, 500);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        ASSERT_EQ (p.editorWidth.load(), 500);

        tick (e);
        EXPECT_FLOAT_EQ (scaleOf (e), host * 1.25f);
        EXPECT_EQ (p.editorWidth.load(), 500);
        EXPECT_EQ (e.getWidth(), 500);
        EXPECT_EQ (e.getHeight(), 500);
        EXPECT_FLOAT_EQ (e.layoutScale(), 500.0f / 300.0f);

        // A later state back at 1.0 with the width unchanged.
        const auto back = stateWith (1.0f, 500);
        p.setStateInformation (back.getData(), (int) back.getSize());
        tick (e);
        EXPECT_FLOAT_EQ (scaleOf (e), host);
        EXPECT_EQ (p.editorWidth.load(), 500);
    }
}

TEST (PairUiScale, SetUiScaleZoomsAndReturnsToTheDesignSize)
{
    TestPairProcessor p;
    p.editorWidth = 600;
    TestPairEditor e (p, PairPlugin::lumora);
    e.setScaleFactor (2.0f);

    e.setUiScale (1.5f);
    EXPECT_FLOAT_EQ (p.uiScale.load(), 1.5f);
    EXPECT_FLOAT_EQ (scaleOf (e), 3.0f);
    EXPECT_EQ (e.getWidth(), 300);
    EXPECT_EQ (p.editorWidth.load(), 300);

    tick (e);
    EXPECT_FLOAT_EQ (scaleOf (e), 3.0f);

    // A factor without an inverse never reaches the transform.
    e.setUiScale (0.0f);
    EXPECT_FLOAT_EQ (p.uiScale.load(), 0.5f);
    EXPECT_FLOAT_EQ (scaleOf (e), 1.0f);
}
