// The frame's own painting: the chrome and the soft panels as the shared painters draw them,
// also after a resize and in a scaled context (they are kept between paints).
#include "PairEditorTestSupport.h"
#include "shared/help/EditorChrome.h"

#include <gtest/gtest.h>

using namespace pairtest;

namespace
{
    // The frame's paint (without children) into an image at the given display scale.
    juce::Image paintFrame (TestPairEditor& e, float scale)
    {
        juce::Image img (juce::Image::ARGB, juce::roundToInt (e.getWidth() * scale), juce::roundToInt (e.getHeight() * scale), true);
        juce::Graphics g (img);
        g.addTransform (juce::AffineTransform::scale (scale));
        e.paint (g);
        return img;
    }

    // What the frame paints outside its bypass LED: the pair's chrome (title box 140 px), then
    // a panel behind the main knob (corner 6, outline 0.65) and one behind the read-outs (0.35).
    juce::Image reference (TestPairEditor& e, const char* title, float scale)
    {
        juce::Image img (juce::Image::ARGB, juce::roundToInt (e.getWidth() * scale), juce::roundToInt (e.getHeight() * scale), true);
        juce::Graphics g (img);
        g.addTransform (juce::AffineTransform::scale (scale));
        EditorChrome::paint (g, e.getWidth(), e.getHeight(), { title, 140 });

        const auto k = e.knob.getBounds().toFloat();
        drawShadowedPanel (g, { k.getX() - 15.0f, k.getY() - 4.0f, k.getWidth() + 30.0f, k.getHeight() - 22.0f }, 6.0f, 0.65f);
        const auto c = e.gainCaptionLabel.getBounds().toFloat();
        const auto v = e.gainValueLabel.getBounds().toFloat();
        drawShadowedPanel (g, { c.getX() - 10.0f, c.getY() - 4.0f, c.getWidth() + 20.0f + v.getWidth(), 2.0f * c.getHeight() + 8.0f },
                           6.0f, 0.35f);
        return img;
    }

    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> skip, int tolerance)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! skip.contains (x, y) && ! near (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                    ++n;
        return n;
    }
}

TEST (PairPaint, ChromeAndPanelsAtEverySizeAndScale)
{
    for (const auto plugin : { PairPlugin::lumora, PairPlugin::tessik })
    {
        TestPairProcessor p;
        TestPairEditor e (p, plugin);
        const char* title = plugin == PairPlugin::lumora ? "Lumora" : "Tessik";

        for (const int width : { 300, 525, 700, 300 })
        {
            SCOPED_TRACE (width);
            e.setSize (width, width);

            for (const float scale : { 1.0f, 2.0f })
            {
                const auto led = (e.bypassButton.getBounds().toFloat() * scale).toNearestInt().expanded (2);
                EXPECT_EQ (differingPixels (paintFrame (e, scale), reference (e, title, scale), led, scale == 1.0f ? 0 : 2), 0)
                    << "scale " << scale;
            }
        }
    }
}
