// The analyser's display painted into an image: bars, markers, the image triangle and the
// signal layers at the places the geometry gives (never glyph shapes).
#include "wendrax/editor/AnalyserDisplay.h"
#include "wendrax/editor/AnalyserLook.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    constexpr int width = 600, height = 400;

    // The display at 600 x 400: scope (0, 0, 600, 304), centre (300, 300), radius 286; CORR bar
    // top 324, PAN bar top 360, bars from x 30 to 570.
    constexpr int corrBarRow = 328, panBarRow = 364;

    struct Painted
    {
        std::vector<ScopeDot> input, output;
        AnalyserDisplay::Frame frame;
        juce::Image image { juce::Image::ARGB, width, height, true };

        Painted()
        {
            frame.inputDots = &input;
            frame.outputDots = &output;
            frame.triangleAlpha = 0.0f;   // no triangle unless a test wants it
        }

        juce::Colour at (int x, int y)
        {
            image.clear (image.getBounds());
            juce::Graphics g (image);
            AnalyserDisplay::paint (g, width, height, frame);
            return image.getPixelAt (x, y);
        }
    };

    bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    ::testing::AssertionResult looksLike (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        if (near (actual, expected, tolerance))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " instead of " << expected.toDisplayString (true);
    }

    const juce::Colour scopeBackground = AnalyserColours::panelFill;
}

TEST (AnalyserDisplay, CorrelationBarGrowsFromTheCentreInItsColour)
{
    const struct { float correlation; int probeX; bool green, red; } cases[] = {
        { 1.0f, 450, true, false },
        { -1.0f, 150, false, true },
        { 0.0f, 320, false, false },   // no bar at all: only the darkened scale shows there
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.correlation);
        Painted p;
        p.frame.measured.correlation = c.correlation;

        const auto probe = p.at (c.probeX, corrBarRow);
        EXPECT_EQ (c.green, probe.getGreen() > 2 * probe.getRed()) << probe.toDisplayString (true);
        EXPECT_EQ (c.red, probe.getRed() > 2 * probe.getGreen()) << probe.toDisplayString (true);

        if (! c.green && ! c.red)
            EXPECT_LT (probe.getBrightness(), 0.3f) << probe.toDisplayString (true);

        // The marker stands at the value: 30 + (c + 1) / 2 x 540.
        const int markerX = 30 + (int) ((c.correlation + 1.0f) * 0.5f * 540.0f);
        EXPECT_TRUE (looksLike (p.at (juce::jlimit (30, 569, markerX), corrBarRow), AnalyserColours::gold));
    }
}

TEST (AnalyserDisplay, BalanceBarAndMarker)
{
    Painted p;
    p.frame.measured.balance = 0.5f;   // marker at 435

    EXPECT_TRUE (looksLike (p.at (435, panBarRow), AnalyserColours::gold));
    EXPECT_TRUE (looksLike (p.at (360, panBarRow),
                            AnalyserColours::panBarBackground.overlaidWith (AnalyserColours::gold.withAlpha ((juce::uint8) 0xb8))));
    EXPECT_TRUE (looksLike (p.at (200, panBarRow), AnalyserColours::panBarBackground));   // left of the centre: nothing
}

TEST (AnalyserDisplay, ImageTriangleFillFollowsItsOpacity)
{
    // (330, 200) lies inside the 100 % wedge, away from every grid line.
    Painted p;
    EXPECT_TRUE (looksLike (p.at (330, 200), scopeBackground));

    p.frame.triangleAlpha = 0.5f;
    EXPECT_TRUE (looksLike (p.at (330, 200), scopeBackground.overlaidWith (AnalyserColours::triangleFill.withAlpha (0.5f))));

    // Narrowed to 10 %, the wedge no longer reaches that point.
    p.frame.width = 10.0f;
    EXPECT_TRUE (looksLike (p.at (330, 200), scopeBackground));
}

TEST (AnalyserDisplay, DotsAndEnvelopeDrawWhereTheSignalMaps)
{
    // L 0.2, R 1: 33.7 degrees right of centre at 0.953 of the radius, so near (451, 73).
    Painted p;
    p.output.push_back ({ 0.2f, 1.0f, 1.0f });
    p.frame.outputBright = 1.0f;

    EXPECT_TRUE (looksLike (p.at (451, 73), AnalyserColours::outputDots));

    // The input layer lies under the output layer, in its own colour.
    p.input.push_back ({ 0.2f, 1.0f, 1.0f });
    p.frame.inputBright = 1.0f;
    EXPECT_TRUE (looksLike (p.at (451, 73), AnalyserColours::outputDots));
    p.output.clear();
    EXPECT_TRUE (looksLike (p.at (451, 73), AnalyserColours::inputDots));

    // Envelope: the outline runs out to the dot and back; away from it there is only the
    // small half circle at the centre.
    p.input.clear();
    p.output.push_back ({ 0.2f, 1.0f, 1.0f });
    p.frame.envelope = true;
    const auto outline = p.at (450, 73);
    EXPECT_GT (outline.getRed(), 0x60) << outline.toDisplayString (true);
    EXPECT_TRUE (looksLike (p.at (200, 150), scopeBackground));
}
