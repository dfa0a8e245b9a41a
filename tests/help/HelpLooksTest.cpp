// The shared looks: header buttons in their three states, the tooltip box, the shadowed panel.
#include "shared/help/HelpLooks.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
    struct ButtonCase
    {
        const char* name;
        juce::uint32 colour;
        bool highlighted, down;
        juce::uint32 expected;
    };

    // Worked by hand: down multiplies each channel by 1/1.2 and truncates; highlighted maps
    // v to 255 - (255 - v) / 1.1, truncated; down wins over highlighted; alpha is kept.
    const ButtonCase buttonCases[] = {
        { "normal",                 0xff64be1f, false, false, 0xff64be1f },
        { "down",                   0xff64be1f, false, true,  0xff539e19 },   // 83, 158, 25
        { "highlighted",            0xff64be1f, true,  false, 0xff72c333 },   // 114, 195, 51
        { "down and highlighted",   0xff64be1f, true,  true,  0xff539e19 },
        { "extremes down",          0xff00ff07, false, true,  0xff00d405 },   // 0, 212, 5
        { "extremes highlighted",   0xff00ff07, true,  false, 0xff17ff1d },   // 23, 255, 29
        { "alpha kept",             0x8064be1f, true,  false, 0x8072c333 },
    };
}

TEST (HeaderBtnLAF, ThreeStatesPaintTheirColourAsARoundedFill)
{
    HeaderBtnLAF laf;
    juce::TextButton button ("?");
    button.setSize (40, 20);

    for (const auto& c : buttonCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (HeaderBtnLAF::fillColourFor (juce::Colour (c.colour), c.highlighted, c.down).getARGB(), c.expected);

        if (juce::Colour (c.colour).getAlpha() != 0xff)
            continue;

        auto img = blankImage (40, 20);
        {
            juce::Graphics g (img);
            laf.drawButtonBackground (g, button, juce::Colour (c.colour), c.highlighted, c.down);
        }

        EXPECT_EQ (img.getPixelAt (20, 10).getARGB(), c.expected);
        EXPECT_EQ (img.getPixelAt (1, 10).getARGB(), c.expected);      // no outline of its own
        EXPECT_NEAR (img.getPixelAt (0, 10).getAlpha(), 0x80, 0x10);   // inset by half a pixel
        EXPECT_NEAR (img.getPixelAt (39, 10).getAlpha(), 0x80, 0x10);
        EXPECT_NEAR (img.getPixelAt (20, 0).getAlpha(), 0x80, 0x10);
        EXPECT_NEAR (img.getPixelAt (20, 19).getAlpha(), 0x80, 0x10);
        EXPECT_LT (img.getPixelAt (0, 0).getAlpha(), 0xc0);            // rounded corner
        EXPECT_LT (img.getPixelAt (39, 19).getAlpha(), 0xc0);
    }
}

TEST (HeaderBtnLAF, TransparentButtonColourDrawsNothing)
{
    HeaderBtnLAF laf;
    juce::TextButton zone;
    zone.setSize (60, 24);

    for (const bool highlighted : { false, true })
        for (const bool down : { false, true })
        {
            auto img = blankImage (60, 24);
            {
                juce::Graphics g (img);
                laf.drawButtonBackground (g, zone, juce::Colours::transparentBlack, highlighted, down);
            }

            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 60; ++x)
                    ASSERT_EQ (img.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
        }
}

TEST (SmallTooltipLAF, DarkRoundedBoxWithOutlineAndLightText)
{
    SmallTooltipLAF laf;
    auto img = blankImage (140, 30);
    {
        juce::Graphics g (img);
        laf.drawTooltip (g, "Open help panel", 140, 30);
    }

    // Fill between the outline and the text's left edge.
    EXPECT_TRUE (near (img.getPixelAt (3, 15), juce::Colour (0xf0222222), 2)) << img.getPixelAt (3, 15).toDisplayString (true);

    // The half-pixel outline lightens the box's edge.
    EXPECT_GT (img.getPixelAt (0, 15).getRed(), 0x22 + 8);

    // The rounded corner leaves the very corner (nearly) empty.
    EXPECT_LT (img.getPixelAt (0, 0).getAlpha(), 0x80);

    // Light ink in the text box, none right of the short text.
    int ink = 0, strayInk = 0;
    for (int y = 3; y < 27; ++y)
        for (int x = 6; x < 134; ++x)
            if (img.getPixelAt (x, y).getRed() > 0x80)
                (x < 100 ? ink : strayInk)++;

    EXPECT_GT (ink, 20);
    EXPECT_EQ (strayInk, 0);
}

TEST (SmallTooltipLAF, LongTextIsFittedIntoAtMostThreeLines)
{
    // A tall box with room for six or seven lines of 11 px text; a long tip without line
    // breaks still takes no more than three lines, centred vertically.
    SmallTooltipLAF laf;
    auto img = blankImage (140, 90);
    {
        juce::Graphics g (img);
        laf.drawTooltip (g, "Alt + right click: Settings, Shift + click: Hold peak value, Shift + drag: "
                            "Precision mode, Scroll wheel: Change value by steps, Double click: Type value manually",
                         140, 90);
    }

    int firstInk = -1, lastInk = -1;
    for (int y = 3; y < 87; ++y)
        for (int x = 6; x < 134; ++x)
            if (img.getPixelAt (x, y).getRed() > 0x80)
            {
                if (firstInk < 0)
                    firstInk = y;
                lastInk = y;
                break;
            }

    ASSERT_GE (firstInk, 0);
    const int span = lastInk - firstInk + 1;
    EXPECT_GT (span, 2 * 11);                          // more than two lines
    EXPECT_LE (span, 3 * 11 + 3);                      // but not a fourth
    EXPECT_NEAR (firstInk + span / 2, 45, 4);          // around the box's middle
}

namespace
{
    const juce::Colour background { 0xffe0e0e0 };

    juce::Image paintPanel (float outlineAlpha)
    {
        auto img = blankImage (160, 120);
        juce::Graphics g (img);
        g.fillAll (background);
        drawShadowedPanel (g, { 20.0f, 20.0f, 100.0f, 60.0f }, 5.0f, outlineAlpha);
        return img;
    }

    juce::Colour mix (juce::Colour under, juce::Colour over, int alpha)
    {
        return under.interpolatedWith (over.withAlpha ((juce::uint8) 0xff), (float) alpha / 255.0f);
    }
}

TEST (DrawShadowedPanel, ShadowBodyAndOutline)
{
    const auto img = paintPanel (0.0f);

    // Body: a dark vertical gradient, nearly neutral grey.
    const auto top = img.getPixelAt (70, 24), bottom = img.getPixelAt (70, 76);
    EXPECT_TRUE (near (top, juce::Colour (0xff2a2a2a), 3)) << top.toDisplayString (true);
    EXPECT_TRUE (near (bottom, juce::Colour (0xff202020), 3)) << bottom.toDisplayString (true);

    // Shadow: offset downward, so it shows below and beside the panel but not above it, and
    // is darker right under the panel than a little further down.
    EXPECT_EQ (img.getPixelAt (70, 18), background);
    const auto below = img.getPixelAt (70, 81), further = img.getPixelAt (70, 84);
    EXPECT_LT (below.getRed(), further.getRed());
    EXPECT_LT (further.getRed(), background.getRed());
    EXPECT_LT (img.getPixelAt (121, 50).getRed(), background.getRed());
    EXPECT_LT (img.getPixelAt (18, 50).getRed(), background.getRed());
    EXPECT_EQ (img.getPixelAt (70, 100), background);
    EXPECT_EQ (img.getPixelAt (5, 5), background);
}

TEST (DrawShadowedPanel, OutlineAlphaIsClampedAndRoundedToAByte)
{
    // Reference: the panel without outline, then the outline stroked by hand in gold with the
    // expected alpha byte. Rounding matters: 0.45 gives 115 (not 114), 0.5 gives 128 (not 127).
    const struct { float alpha; int byte; } cases[] = {
        { -1.0f, 0 }, { 0.0f, 0 }, { 0.45f, 115 }, { 0.5f, 128 }, { 0.8f, 204 }, { 1.0f, 255 }, { 3.0f, 255 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.alpha);
        auto expected = paintPanel (0.0f);
        {
            juce::Graphics g (expected);
            g.setColour (juce::Colour (0xffdaa520).withAlpha ((juce::uint8) c.byte));
            g.drawRoundedRectangle (20.6f, 20.6f, 98.8f, 58.8f, 5.0f, 1.2f);
        }

        const auto img = paintPanel (c.alpha);

        for (const auto& p : { juce::Point<int> (70, 20), juce::Point<int> (20, 50), juce::Point<int> (119, 50), juce::Point<int> (70, 79) })
            EXPECT_EQ (img.getPixelAt (p.x, p.y), expected.getPixelAt (p.x, p.y)) << p.toString();

        // The top edge is fully covered: the outline's colour at that alpha over the body.
        EXPECT_TRUE (near (img.getPixelAt (70, 20), mix (paintPanel (0.0f).getPixelAt (70, 20), juce::Colour (0xffdaa520), c.byte), 3));
    }

    // And the bytes are really told apart at these pixels.
    auto off = paintPanel (0.0f);
    {
        juce::Graphics g (off);
        g.setColour (juce::Colour (0xffdaa520).withAlpha ((juce::uint8) 127));
        g.drawRoundedRectangle (20.6f, 20.6f, 98.8f, 58.8f, 5.0f, 1.2f);
    }
    EXPECT_NE (off.getPixelAt (70, 20), paintPanel (0.5f).getPixelAt (70, 20));
}
