// Wendrax's toggle button: clicks and link gestures, painting lit and unlit, caption sizes.
#include "wendrax/editor/WXButton.h"
#include "shared/widgets/KitColours.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
    using Mods = juce::ModifierKeys;

    constexpr int left = Mods::leftButtonModifier, right = Mods::rightButtonModifier;
    constexpr int shift = Mods::shiftModifier, alt = Mods::altModifier, ctrl = Mods::ctrlModifier;

    struct Counters
    {
        int toggles = 0, links = 0, invertedLinks = 0;
        bool lastState = false;
    };

    void wire (WXButton& b, Counters& n)
    {
        b.onToggle = [&n] (bool on) { ++n.toggles; n.lastState = on; };
        b.onLinkToggle = [&n] { ++n.links; };
        b.onInvertedLinkToggle = [&n] { ++n.invertedLinks; };
    }

    // A single press, or a double click as JUCE delivers it: two presses, then the double click.
    void press (WXButton& b, int flags, bool doubleClick)
    {
        const Mods mods (flags);
        b.mouseDown (mouseEvent (b, mods, 1));
        b.mouseUp (mouseEvent (b, mods, 1));

        if (doubleClick)
        {
            b.mouseDown (mouseEvent (b, mods, 2));
            b.mouseUp (mouseEvent (b, mods, 2));
            b.mouseDoubleClick (mouseEvent (b, mods, 2));
        }
    }

    struct GestureCase
    {
        const char* name;
        int mods;
        bool doubleClick;
        bool onAfter;
        int toggles, links, invertedLinks;
    };

    const GestureCase gestureCases[] = {
        // name                    modifiers            double  on     toggles links inv
        { "plain click",           left,                false,  true,  1,      0,    0 },
        { "ctrl click",            left | ctrl,         false,  true,  1,      0,    0 },
        { "right click",           right,               false,  true,  1,      0,    0 },
        { "ctrl right click",      right | ctrl,        false,  true,  1,      0,    0 },
        { "shift click",           left | shift,        false,  false, 0,      0,    0 },
        { "alt click",             left | alt,          false,  false, 0,      0,    0 },
        { "alt right click",       right | alt,         false,  false, 0,      0,    0 },
        { "plain double click",    left,                true,   false, 2,      0,    0 },
        { "ctrl double click",     left | ctrl,         true,   false, 2,      0,    0 },
        { "shift double click",    left | shift,        true,   false, 0,      1,    0 },
        { "alt double click",      left | alt,          true,   false, 0,      0,    1 },
        { "shift alt double",      left | shift | alt,  true,   false, 0,      1,    0 },
    };
}

TEST (WXButton, ModifiersAndClicksGiveStateAndCallbacks)
{
    for (const auto& c : gestureCases)
    {
        SCOPED_TRACE (c.name);
        WXButton b ("Mono", juce::Colour (0xff4fc3f7));
        b.setSize (60, 24);
        Counters n;
        wire (b, n);

        press (b, c.mods, c.doubleClick);

        EXPECT_EQ (b.getToggleState(), c.onAfter);
        EXPECT_EQ (n.toggles, c.toggles);
        EXPECT_EQ (n.links, c.links);
        EXPECT_EQ (n.invertedLinks, c.invertedLinks);

        if (c.toggles > 0)
            EXPECT_EQ (n.lastState, c.onAfter);
    }
}

TEST (WXButton, UnsetCallbacksStillToggleAndLinkGesturesDoNothing)
{
    WXButton b ("Bypass", juce::Colour (0xffe53935));
    b.setSize (60, 24);

    press (b, left, false);
    EXPECT_TRUE (b.getToggleState());

    press (b, left | shift, true);
    press (b, left | alt, true);
    EXPECT_TRUE (b.getToggleState());
}

TEST (WXButton, SetToggleStateNeverCallsBack)
{
    WXButton b ("Mute L", juce::Colour (0xffe53935));
    Counters n;
    wire (b, n);

    b.setToggleState (true);
    EXPECT_TRUE (b.getToggleState());
    b.setToggleState (false);
    EXPECT_FALSE (b.getToggleState());
    EXPECT_EQ (n.toggles, 0);

    b.setText ("Silenciar");
    b.setTooltip ("tip");
    EXPECT_EQ (b.getText(), "Silenciar");
    EXPECT_EQ (b.getTooltip(), "tip");
}

namespace
{
    juce::Image paintButton (WXButton& b)
    {
        auto img = blankImage (b.getWidth(), b.getHeight());
        juce::Graphics g (img);
        b.paint (g);
        return img;
    }

    // The pixel of the caption area that differs most from the box's fill: a pixel fully inside
    // a stroke of the caption, which carries the text colour itself.
    juce::Colour strongestInk (const juce::Image& img, juce::Colour fill)
    {
        juce::Colour best = fill;
        int bestDistance = -1;

        for (int y = img.getHeight() / 4; y < img.getHeight() * 3 / 4; ++y)
            for (int x = img.getWidth() / 4; x < img.getWidth() * 3 / 4; ++x)
            {
                const auto p = img.getPixelAt (x, y);
                const int d = std::abs ((int) p.getRed() - (int) fill.getRed())
                            + std::abs ((int) p.getGreen() - (int) fill.getGreen())
                            + std::abs ((int) p.getBlue() - (int) fill.getBlue())
                            + std::abs ((int) p.getAlpha() - (int) fill.getAlpha());
                if (d > bestDistance)
                {
                    bestDistance = d;
                    best = p;
                }
            }

        return best;
    }

    struct PaintCase
    {
        const char* name;
        bool on;
        juce::uint32 onColour, linkColour, text;
    };

    const PaintCase paintCases[] = {
        { "unlit, no link",            false, 0xff4fc3f7, 0x00000000, 0xff666666 },
        { "unlit, linked gold",        false, 0xff4fc3f7, 0xffdaa520, 0xffdaa520 },
        { "unlit, inverted violet",    false, 0xff4fc3f7, 0xff9b59b6, 0xff9b59b6 },
        { "unlit, translucent link",   false, 0xff4fc3f7, 0xfedaa520, 0xff666666 },
        { "unlit, half-alpha link",    false, 0xff4fc3f7, 0x809b59b6, 0xff666666 },
        { "lit, no link",              true,  0xff4fc3f7, 0x00000000, 0xff4fc3f7 },
        { "lit, linked gold",          true,  0xff4fc3f7, 0xffdaa520, 0xff4fc3f7 },
        { "lit, inverted violet",      true,  0xffe53935, 0xff9b59b6, 0xffe53935 },
    };
}

TEST (WXButton, PaintsBoxOutlineAndCaptionColours)
{
    for (const auto& c : paintCases)
    {
        SCOPED_TRACE (c.name);
        WXButton b ("MMM", juce::Colour (c.onColour));
        b.setSize (70, 32);
        b.linkColour = juce::Colour (c.linkColour);
        b.setToggleState (c.on);

        const auto img = paintButton (b);
        const auto on = juce::Colour (c.onColour);
        const auto fill = c.on ? on.withAlpha ((juce::uint8) 0x2e) : juce::Colour (0xff161616);

        // Inside the box, away from the caption: the fill (a faint fill loses a little
        // precision to premultiplied storage).
        EXPECT_TRUE (near (img.getPixelAt (4, 16), fill, 6)) << img.getPixelAt (4, 16).toDisplayString (true);

        // On each edge (the box is inset by half a pixel on every side): the outline, stronger
        // than the fill.
        for (const auto& at : { juce::Point<int> (0, 16), juce::Point<int> (69, 16),
                                juce::Point<int> (35, 0), juce::Point<int> (35, 31) })
        {
            SCOPED_TRACE (at.toString());
            const auto edge = img.getPixelAt (at.x, at.y);
            if (c.on)
            {
                EXPECT_GT (edge.getAlpha(), 0x70);
                EXPECT_TRUE (near (edge.withAlpha ((juce::uint8) 0xff), on, 12)) << edge.toDisplayString (true);
            }
            else
            {
                EXPECT_GT (edge.getRed(), 0x1c);
                EXPECT_LT (edge.getRed(), 0x3b);
                EXPECT_EQ (edge.getRed(), edge.getBlue());
            }
        }

        // Outside the rounded corner: nothing.
        EXPECT_LT (img.getPixelAt (0, 0).getAlpha(), 0x80);

        EXPECT_TRUE (near (strongestInk (img, fill), juce::Colour (c.text), 10))
            << strongestInk (img, fill).toDisplayString (true);
    }
}

TEST (WXButton, CaptionHeightFollowsButtonHeightWithinBounds)
{
    const struct { float height, font; } cases[] = {
        { 1.0f, 9.0f }, { 12.0f, 9.0f }, { 21.0f, 9.0f }, { 21.5f, 9.03f }, { 24.0f, 10.08f },
        { 30.0f, 12.6f }, { 30.9f, 12.978f }, { 31.0f, 13.0f }, { 200.0f, 13.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (WXButton::fontHeightFor (c.height), c.font, 1.0e-4f) << "height " << c.height;
}

namespace
{
    // Rows of an unlit button's image that carry caption ink (the grey caption is far lighter
    // than the fill and the outline).
    int captionInkRows (int height)
    {
        WXButton b ("HH", juce::Colour (0xff4fc3f7));
        b.setSize (80, height);
        const auto img = paintButton (b);

        int rows = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 2; x < img.getWidth() - 2; ++x)
                if (img.getPixelAt (x, y).getRed() > 0x48)
                {
                    ++rows;
                    break;
                }

        return rows;
    }
}

TEST (WXButton, PaintedCaptionStaysWithinItsFontBounds)
{
    // Buttons of 12 and 20 px both draw a 9 px caption, 40 and 80 px both a 13 px one; the
    // glyphs' height grows in between by about 13 / 9.
    const int small = captionInkRows (12), smallToo = captionInkRows (20);
    const int large = captionInkRows (40), largeToo = captionInkRows (80);

    EXPECT_GT (small, 3);
    EXPECT_NEAR (small, smallToo, 1);
    EXPECT_NEAR (large, largeToo, 1);
    EXPECT_GE (large - small, 2);
    EXPECT_NEAR ((double) large / (double) small, 13.0 / 9.0, 0.25);
}

TEST (WXButton, TinyButtonsDrawNoBoxButStillTheirCaption)
{
    // One pixel high: the box is empty, yet the caption's middle crosses the only row.
    // (Unlit with a gold link colour, so caption ink stands out from the grey outline.)
    WXButton flat ("MMM", juce::Colour (0xff4fc3f7));
    flat.setSize (70, 1);
    flat.linkColour = juce::Colour (0xffdaa520);
    const auto img = paintButton (flat);

    int ink = 0;
    for (int x = 0; x < img.getWidth(); ++x)
        if (img.getPixelAt (x, 0).getRed() > 0x90)
            ++ink;

    EXPECT_GT (ink, 0);

    // One pixel wide: nothing to see, nothing to break.
    WXButton thin ("Mono", juce::Colour (0xff4fc3f7));
    thin.setSize (1, 24);
    thin.setToggleState (true);
    paintButton (thin);
}
