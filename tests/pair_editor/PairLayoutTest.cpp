// The frame's layout at three widths, the resize rules and the saved width.
#include "PairEditorTestSupport.h"

#include <gtest/gtest.h>

using namespace pairtest;

namespace
{
    using R = juce::Rectangle<int>;

    // Expected bounds of the frame's scaled children at one square size, for both plug-ins. Only
    // the meter and the bypass button differ between the plug-ins, and they sit on opposite sides.
    struct LayoutCase
    {
        // The side of the square frame; the processor's saved width opens the editor at this size.
        int width;
        R lumoraMeter, tessikMeter, lumoraBypass, tessikBypass, knob;
        R gainCaption, gainValue, compensationCaption, compensationValue, status;
        R helpButton, linkIdLabel, linkIdBox, linkZone;
        float captionFont, valueFont;
    };

    // At 375 and 525 several lengths fall on halves (162.5, 62.5, 27.5, 227.5, 87.5, 38.5):
    // they round to even.
    const LayoutCase layoutCases[] = {
        { 300, { 4, 34, 60, 234 }, { 236, 34, 60, 234 }, { 248, 38, 36, 36 }, { 12, 38, 36, 36 }, { 85, 110, 130, 157 },
          { 81, 54, 88, 22 }, { 169, 54, 50, 22 }, { 81, 76, 88, 22 }, { 169, 76, 50, 22 }, { 0, 242, 300, 26 },
          { 278, 7, 18, 16 }, { 148, 7, 50, 16 }, { 200, 5, 48, 20 }, { 148, 5, 50, 20 }, 11.0f, 16.0f },
        { 375, { 4, 34, 75, 309 }, { 296, 34, 75, 309 }, { 314, 38, 45, 45 }, { 12, 38, 45, 45 }, { 106, 138, 162, 196 },
          { 101, 70, 110, 28 }, { 211, 70, 62, 28 }, { 101, 98, 110, 28 }, { 211, 98, 62, 28 }, { 0, 317, 375, 26 },
          { 353, 7, 18, 16 }, { 223, 7, 50, 16 }, { 275, 5, 48, 20 }, { 223, 5, 50, 20 }, 13.75f, 20.0f },
        { 525, { 4, 34, 105, 459 }, { 416, 34, 105, 459 }, { 446, 38, 63, 63 }, { 12, 38, 63, 63 }, { 148, 192, 228, 275 },
          { 141, 104, 154, 38 }, { 295, 104, 88, 38 }, { 141, 142, 154, 38 }, { 295, 142, 88, 38 }, { 0, 467, 525, 26 },
          { 503, 7, 18, 16 }, { 373, 7, 50, 16 }, { 425, 5, 48, 20 }, { 373, 5, 50, 20 }, 19.25f, 28.0f },
    };
}

// Opens each plug-in at each width through the processor's saved width and checks every child
// against the table. layoutScale is the width divided by the design width of 300, so 375 gives
// 1.25 and a caption font of 11 × 1.25 = 13.75.
TEST (PairLayout, ChildrenAtThreeWidthsForBothPlugins)
{
    for (const auto& c : layoutCases)
    {
        for (const auto plugin : { PairPlugin::lumora, PairPlugin::tessik })
        {
            SCOPED_TRACE (juce::String (c.width) + (plugin == PairPlugin::lumora ? " lumora" : " tessik"));
            const bool lumora = plugin == PairPlugin::lumora;

            TestPairProcessor p;
            p.editorWidth = c.width;
            TestPairEditor e (p, plugin);

            EXPECT_EQ (e.getBounds().getWidth(), c.width);
            // Height equals width: the frame stays square.
            EXPECT_EQ (e.getBounds().getHeight(), c.width);
            EXPECT_FLOAT_EQ (e.layoutScale(), (float) c.width / 300.0f);

            EXPECT_EQ (e.meter.getBounds(), lumora ? c.lumoraMeter : c.tessikMeter);
            EXPECT_EQ (e.bypassButton.getBounds(), lumora ? c.lumoraBypass : c.tessikBypass);
            EXPECT_EQ (e.knob.getBounds(), c.knob);
            EXPECT_EQ (e.gainCaptionLabel.getBounds(), c.gainCaption);
            EXPECT_EQ (e.gainValueLabel.getBounds(), c.gainValue);
            EXPECT_EQ (e.compensationCaptionLabel.getBounds(), c.compensationCaption);
            EXPECT_EQ (e.compensationValueLabel.getBounds(), c.compensationValue);
            EXPECT_EQ (e.bypassStatusLabel.getBounds(), c.status);

            // The header controls keep their pixel sizes, anchored to the right edge.
            EXPECT_EQ (e.helpButton.getBounds(), c.helpButton);
            // These controls move only with the right edge. The help button sits at the width
            // minus 22: 278 at 300 and 503 at 525.
            EXPECT_EQ (e.linkIdLabel.getBounds(), c.linkIdLabel);
            EXPECT_EQ (e.linkIdBox.getBounds(), c.linkIdBox);
            EXPECT_EQ (e.linkZone.getBounds(), c.linkZone);
            // The logo and the title keep the same rectangle at every width, anchored to the
            // top-left corner.
            EXPECT_EQ (e.logoZone.getBounds(), R (4, 6, 20, 18));
            EXPECT_EQ (e.titleZone.getBounds(), R (28, 0, 120, 30));

            EXPECT_FLOAT_EQ (e.gainCaptionLabel.getFont().getHeight(), c.captionFont);
            EXPECT_FLOAT_EQ (e.compensationCaptionLabel.getFont().getHeight(), c.captionFont);
            EXPECT_FLOAT_EQ (e.gainValueLabel.getFont().getHeight(), c.valueFont);
            EXPECT_FLOAT_EQ (e.compensationValueLabel.getFont().getHeight(), c.valueFont);
            EXPECT_TRUE (e.gainValueLabel.getFont().isBold());
            // A minimum horizontal scale of 1 means the label never squeezes its caption sideways
            // to make it fit.
            EXPECT_EQ (e.gainCaptionLabel.getMinimumHorizontalScale(), 1.0f);
        }
    }
}

TEST (PairLayout, ScaleZoneLiesOutsideTheEditor)
{
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::lumora);

    // The UI-scale zone is placed at (-100, -100), wholly outside the editor's local bounds, so no
    // point inside the editor lies over it.
    EXPECT_EQ (e.scaleZone.getBounds(), R (-100, -100, 32, 14));
    EXPECT_FALSE (e.getLocalBounds().intersects (e.scaleZone.getBounds()));
}

TEST (PairResize, EveryRequestEndsSquareWithinTheLimits)
{
    const struct { R request; int expected; } cases[] = {
        { { 0, 0, 450, 450 }, 450 },
        { { 0, 0, 800, 800 }, 700 },
        { { 0, 0, 200, 200 }, 300 },
        { { 0, 0, 1000, 1000 }, 700 },
        { { 0, 0, 400, 650 }, -1 },    // not square: any square within the limits
        { { 0, 0, 690, 310 }, -1 },
        { { 0, 0, 900, 200 }, -1 },
        { { 0, 0, 10, 2000 }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request.toString());
        TestPairProcessor p;
        TestPairEditor e (p, PairPlugin::tessik);

        // setBoundsConstrained sends the request through the editor's constrainer before applying
        // it. For example, 800 × 800 comes back as 700 and 200 × 200 as 300.
        e.setBoundsConstrained (c.request);

        EXPECT_EQ (e.getWidth(), e.getHeight());
        EXPECT_GE (e.getWidth(), 300);
        EXPECT_LE (e.getWidth(), 700);
        // Non-square requests (expected -1) check only the invariants, because the constrainer may
        // pick any square from 300 to 700.
        if (c.expected > 0)
            EXPECT_EQ (e.getWidth(), c.expected);

        // Every layout pass after construction stores the width.
        EXPECT_EQ (p.editorWidth.load(), e.getWidth());
    }
}

TEST (PairResize, SavedWidthIsLimitedAndConstructionDoesNotOverwriteIt)
{
    // opened is the saved width clamped into the range 300 to 700 (1000 gives 700, 120 gives 300),
    // and the clamped value is also written back to the processor.
    const struct { int saved, opened; float uiScale; } cases[] = {
        { 300, 300, 1.0f },
        { 450, 450, 1.0f },
        { 1000, 700, 1.0f },
        { 120, 300, 1.0f },
        { 500, 500, 1.25f },   // the UI scale's 300 x 300 pass during construction stores nothing
        { 640, 640, 0.8f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.saved);
        TestPairProcessor p;
        p.editorWidth = c.saved;
        p.uiScale = c.uiScale;
        TestPairEditor e (p, PairPlugin::lumora);

        EXPECT_EQ (e.getWidth(), c.opened);
        EXPECT_EQ (e.getHeight(), c.opened);
        EXPECT_EQ (p.editorWidth.load(), c.opened);
        EXPECT_FLOAT_EQ (e.layoutScale(), (float) c.opened / 300.0f);
        // No host scale is set here, so the transform holds the saved UI scale alone, and the
        // layout size does not depend on it.
        EXPECT_FLOAT_EQ (e.getTransform().mat00, c.uiScale);
        EXPECT_FLOAT_EQ (e.getTransform().mat11, c.uiScale);
    }
}

// compute places a square of the smaller side in the middle of the longer one. 392 × 300 leaves 92
// spare pixels, so the square starts at x 46; 393 × 300 leaves 93 and also starts at 46.
TEST (PairLayout, AViewOfAnotherShapeHoldsTheSquareLayoutCentredAtItsSmallerSide)
{
    // Ardour makes a view at least 392 px wide without asking; other hosts may give any size.
    const struct { int width, height; R square; } cases[] = {
        { 300, 300, { 0, 0, 300, 300 } },
        { 392, 300, { 46, 0, 300, 300 } },
        { 300, 392, { 0, 46, 300, 300 } },
        { 393, 300, { 46, 0, 300, 300 } },
        { 820, 700, { 60, 0, 700, 700 } },
        { 450, 900, { 0, 225, 450, 450 } },
    };

    // Lists every part of a frame in a fixed order so that two frames can be compared index by
    // index.
    const auto partsOf = [] (const PairLayout::Frame& f)
    {
        return std::vector<R> { f.helpButton, f.linkIdLabel, f.linkIdBox, f.logoZone, f.titleZone, f.linkZone,
                                f.meter, f.bypassButton, f.mainKnob, f.gainCaption, f.gainValue,
                                f.compensationCaption, f.compensationValue, f.statusBand,
                                f.badge, f.letterLabel, f.trimKnob };
    };

    for (const auto& c : cases)
    {
        for (const auto plugin : { PairPlugin::lumora, PairPlugin::tessik })
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height)
                          + (plugin == PairPlugin::lumora ? " lumora" : " tessik"));
            const auto f = PairLayout::compute (c.width, c.height, plugin);
            // The same layout computed for the bare square, whose parts start at the origin.
            const auto designed = PairLayout::compute (c.square.getWidth(), c.square.getWidth(), plugin);

            EXPECT_EQ (f.square, c.square);
            EXPECT_FLOAT_EQ (f.scale, (float) c.square.getWidth() / 300.0f);
            EXPECT_FLOAT_EQ (f.captionFontHeight, designed.captionFontHeight);
            EXPECT_FLOAT_EQ (f.valueFontHeight, designed.valueFontHeight);

            const auto parts = partsOf (f), designedParts = partsOf (designed);
            for (size_t i = 0; i < parts.size(); ++i)
            {
                SCOPED_TRACE ((int) i);
                // Every non-empty part must equal the designed one moved by the square's top-left
                // corner; an empty part is compared as it is, unmoved.
                EXPECT_EQ (parts[i], designedParts[i].isEmpty() ? designedParts[i]
                                                                : designedParts[i] + c.square.getPosition());
            }
            // The UI-scale zone does not move with the square: it stays at the same place outside
            // the view.
            EXPECT_EQ (f.scaleZone, R (-100, -100, 32, 14));
        }
    }
}
