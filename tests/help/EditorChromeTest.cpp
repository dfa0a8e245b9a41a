// The editors' shared frame: a few painted pixels of the background, vignette, header, logo,
// footer and texts (ink only, never glyph shapes), the title box, and the maker page's launcher.
#include "shared/help/EditorChrome.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
    juce::Image paintChrome (int w, int h, const EditorChrome::Title& title)
    {
        auto img = blankImage (w, h);
        juce::Graphics g (img);
        EditorChrome::paint (g, w, h, title);
        return img;
    }

    // The background gradient's grey at a row (ff2a2a2a at the top to ff141414 at the bottom).
    int backgroundGrey (int y, int h)
    {
        return juce::roundToInt (0x2a + (0x14 - 0x2a) * ((float) y + 0.5f) / (float) h);
    }

    // Pixels in a box brighter than the given red level (text ink on the dark frame).
    int inkIn (const juce::Image& img, juce::Rectangle<int> box, int level)
    {
        int n = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (img.getPixelAt (x, y).getRed() > level)
                    ++n;
        return n;
    }

    const EditorChrome::Title wendraxTitle { "Wendrax", 92 };
}

TEST (EditorChrome, HeaderAndFooterPixels)
{
    const int w = 380, h = 918;
    const auto img = paintChrome (w, h, wendraxTitle);

    // Header: the gradient's top row, then two solid dark-gold rows at its bottom.
    EXPECT_TRUE (near (img.getPixelAt (200, 0), juce::Colour (0xff171717), 1)) << img.getPixelAt (200, 0).toDisplayString (true);
    for (const int x : { 0, 200, w - 1 })
    {
        EXPECT_EQ (img.getPixelAt (x, 28).getARGB(), 0xffb8860bu) << x;
        EXPECT_EQ (img.getPixelAt (x, 29).getARGB(), 0xffb8860bu) << x;
    }
    EXPECT_NE (img.getPixelAt (200, 27).getARGB(), 0xffb8860bu);
    EXPECT_NE (img.getPixelAt (200, 30).getARGB(), 0xffb8860bu);

    // Footer: a one-pixel line of dark gold at alpha 0x59 over the footer's fill, then the fill.
    const auto line = juce::Colour (0xff171717).overlaidWith (juce::Colour (0x59b8860b));
    EXPECT_TRUE (near (img.getPixelAt (200, h - 28), line, 1)) << img.getPixelAt (200, h - 28).toDisplayString (true);
    EXPECT_EQ (img.getPixelAt (w - 3, h - 27).getARGB(), 0xff171717u);
    EXPECT_EQ (img.getPixelAt (w - 3, h - 1).getARGB(), 0xff171717u);

    // Logo: a gold box from (4, 6), 20 x 18, with rounded corners; the header beside it.
    EXPECT_EQ (EditorChrome::logoBounds(), juce::Rectangle<int> (4, 6, 20, 18));
    const auto logo = img.getPixelAt (6, 16);
    EXPECT_GT (logo.getRed(), 0xb0);
    EXPECT_GT (logo.getRed(), logo.getGreen());
    EXPECT_GT (logo.getGreen(), logo.getBlue() + 0x30);
    EXPECT_LT (img.getPixelAt (3, 15).getRed(), 0x30);
    EXPECT_LT (img.getPixelAt (4, 6).getRed(), logo.getRed() - 0x20);   // rounded corner

    // Texts: title, version and maker name leave light ink in their boxes.
    EXPECT_GT (inkIn (img, { 28, 0, 92, 28 }, 0xa0), 20);
    EXPECT_GT (inkIn (img, { 4, h - 27, 40, 27 }, 0x60), 10);
    EXPECT_GT (inkIn (img, { 150, h - 14, 80, 13 }, 0x40), 10);
    EXPECT_EQ (inkIn (img, { 120, 0, 200, 28 }, 0x40), 0);
}

TEST (EditorChrome, BackgroundGradientDarkenedByTheVignetteTowardsTheEdges)
{
    const int w = 380, h = 918;
    const auto img = paintChrome (w, h, wendraxTitle);

    // Near the vignette's centre (0.39 h) nothing darkens the background.
    for (const int y : { 358, 458 })
        EXPECT_NEAR (img.getPixelAt (190, y).getRed(), backgroundGrey (y, h), 1) << y;

    // Near a bottom corner the vignette is close to its full alpha 0x8c.
    const int y = h - 40;
    const auto distance = std::hypot (189.5f, (float) y + 0.5f - (float) h * 0.39f) / ((float) h * 0.61f);
    const auto alpha = (distance - 0.52f) / 0.48f * 140.0f / 255.0f;
    EXPECT_NEAR (img.getPixelAt (0, y).getRed(), backgroundGrey (y, h) * (1.0f - alpha), 2);
    EXPECT_LT (img.getPixelAt (0, y).getRed(), backgroundGrey (y, h) - 8);
}

TEST (EditorChrome, TitleStaysInItsBox)
{
    // A long title is cut at the end of its box: Wendrax's 92 px box, the pair's 140 px box.
    const EditorChrome::Title narrow { "Wendrax Wendrax Wendrax", 92 };
    const EditorChrome::Title wide { "Wendrax Wendrax Wendrax", 140 };

    const auto a = paintChrome (300, 300, narrow);
    const auto b = paintChrome (300, 300, wide);

    EXPECT_EQ (inkIn (a, { 121, 0, 100, 28 }, 0x60), 0);
    EXPECT_GT (inkIn (b, { 121, 0, 47, 28 }, 0x60), 10);
    EXPECT_EQ (inkIn (b, { 169, 0, 100, 28 }, 0x60), 0);
}

TEST (MakerPage, OpensTheConstantAddressThroughTheLauncher)
{
    juce::StringArray opened;
    MakerPage::setLauncher ([&] (const juce::URL& u) { opened.add (u.toString (true)); });

    MakerPage::open();
    MakerPage::open();

    MakerPage::setLauncher ({});
    EXPECT_EQ (opened, juce::StringArray ({ "https://kestrovane.com", "https://kestrovane.com" }));
}
