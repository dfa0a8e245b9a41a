// The kept background image: rendered once per size and display scale, then only copied.
#include "shared/help/StaticBackground.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
    // Paints a left half and a right half in two colours, counting its calls.
    struct Painter
    {
        int calls = 0;

        void operator() (juce::Graphics& g, int w, int h)
        {
            ++calls;
            g.fillAll (juce::Colour (0xff203040));
            g.setColour (juce::Colour (0xffc08020));
            g.fillRect (0, 0, w / 2, h);
        }
    };

    juce::Image drawInto (StaticBackground& bg, Painter& p, int w, int h, float scale = 1.0f)
    {
        auto img = blankImage (juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale));
        juce::Graphics g (img);
        g.addTransform (juce::AffineTransform::scale (scale));
        bg.draw (g, w, h, [&] (juce::Graphics& inner) { p (inner, w, h); });
        return img;
    }
}

TEST (StaticBackground, RendersOncePerSizeAndScaleThenCopies)
{
    StaticBackground bg;
    Painter p;

    for (int i = 0; i < 3; ++i)
    {
        const auto img = drawInto (bg, p, 40, 30);
        EXPECT_EQ (img.getPixelAt (5, 5).getARGB(), 0xffc08020u);
        EXPECT_EQ (img.getPixelAt (35, 25).getARGB(), 0xff203040u);
    }
    EXPECT_EQ (p.calls, 1);

    // A new size renders afresh; so does a new display scale, at that scale's resolution.
    const auto wider = drawInto (bg, p, 60, 30);
    EXPECT_EQ (p.calls, 2);
    EXPECT_EQ (wider.getPixelAt (25, 5).getARGB(), 0xffc08020u);
    EXPECT_EQ (wider.getPixelAt (35, 5).getARGB(), 0xff203040u);

    const auto doubled = drawInto (bg, p, 60, 30, 2.0f);
    EXPECT_EQ (p.calls, 3);
    EXPECT_EQ (doubled.getPixelAt (59, 10).getARGB(), 0xffc08020u);   // the edge stays sharp
    EXPECT_EQ (doubled.getPixelAt (60, 10).getARGB(), 0xff203040u);

    drawInto (bg, p, 60, 30, 2.0f);
    EXPECT_EQ (p.calls, 3);

    bg.invalidate();
    drawInto (bg, p, 60, 30, 2.0f);
    EXPECT_EQ (p.calls, 4);
}
