/*
 * Paints the analyser display from a Frame. AnalyserMath::displayLayout splits the area into a
 * scope rectangle and two 32-pixel boxes. The vectorscope is drawn in a fixed order: panel, grid
 * rings and their labels, spokes, baseline, side labels and outline. Then, inside a clip, come the
 * input layer, the output layer and the image triangle, each painting over the one before.
 * Positions come from AnalyserMath, and this code only chooses colours, fonts and strokes. The
 * correlation and balance bars share the box, value-bar and scale helpers.
 */
#include "wendrax/editor/AnalyserDisplay.h"

#include "wendrax/editor/AnalyserLook.h"

#include <cmath>

namespace AnalyserDisplay
{
namespace
{
    using AnalyserMath::ScopeGeometry;
    namespace C = AnalyserColours;

    juce::Point<float> pointAt (ScopeGeometry g, float radians, float distance) noexcept
    {
        // Angles run clockwise from straight up, and y shrinks upward on screen. For example 0 rad
        // at distance d gives (cx, cy − d), and π/2 gives (cx + d, cy).
        return { g.cx + std::sin (radians) * distance, g.cy - std::cos (radians) * distance };
    }

    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification j)
    {
        // The final true lets JUCE shorten text that does not fit its box with an ellipsis.
        g.drawText (text, area, j, true);
    }

    //==============================================================================
    // The scope's grid and labels.
    void drawLevelRings (juce::Graphics& g, ScopeGeometry s)
    {
        g.setColour (C::grid);

        for (const float f : { 0.25f, 0.5f, 0.75f, 1.0f })
        {
            juce::Path ring;

            // 65 points, k = 0..64, sweep the angle from −π/2 at k = 0 through 0 at k = 32 to +π/2
            // at k = 64. This traces the upper semicircle from the left end over the top to the
            // right end.
            for (int k = 0; k <= 64; ++k)
            {
                const float a = ((float) k / 32.0f - 1.0f) * juce::MathConstants<float>::halfPi;
                const auto p = pointAt (s, a, f * s.radius);

                if (k == 0)
                    ring.startNewSubPath (p);
                else
                    ring.lineTo (p);
            }

            // The comparison is exact but safe, because f comes from the literal list. Only the
            // outer ring (f = 1) gets the 1-pixel stroke.
            g.strokePath (ring, juce::PathStrokeType (f == 1.0f ? 1.0f : 0.5f));
        }
    }

    void drawRingLabels (juce::Graphics& g, ScopeGeometry s)
    {
        g.setColour (C::gold.withAlpha ((juce::uint8) 0x73));
        g.setFont (juce::Font (8.5f));

        // The texts match mapToScope's radius, r = 1 + log10 (level) / 3. For r = 0.25, level is
        // 10^−2.25, which is 20·(−2.25) = −45 dB; 0.5 and 0.75 give −30 and −15 dB.
        const std::pair<float, const char*> labels[] = { { 0.25f, "-45" }, { 0.5f, "-30" }, { 0.75f, "-15" }, { 1.0f, "0" } };

        for (const auto& [f, text] : labels)
            drawText (g, text, { (int) (s.cx + 2.0f), (int) (s.cy - f * s.radius - 1.0f), 22, 10 },
                      juce::Justification::centredLeft);
    }

    void drawRadialLine (juce::Graphics& g, ScopeGeometry s, float degrees, float thickness)
    {
        const auto end = pointAt (s, juce::degreesToRadians (degrees), s.radius);
        g.drawLine ({ { s.cx, s.cy }, end }, thickness);
    }

    void drawSpokes (juce::Graphics& g, ScopeGeometry s)
    {
        g.setColour (C::grid);

        // At −90, 0 and 90 degrees the spokes lie along the left half of the baseline, straight
        // up, and along the right half; the fainter pair at ±45 degrees marks fully left and fully
        // right signals.
        for (const float a : { -90.0f, 0.0f, 90.0f })
            drawRadialLine (g, s, a, 0.9f);

        for (const float a : { -45.0f, 45.0f })
            drawRadialLine (g, s, a, 0.4f);
    }

    void drawBaseline (juce::Graphics& g, ScopeGeometry s)
    {
        g.setColour (C::baseline);
        g.drawLine (s.cx - s.radius, s.cy, s.cx + s.radius, s.cy, 0.9f);
    }

    void drawSideLabels (juce::Graphics& g, ScopeGeometry s, int top)
    {
        g.setColour (C::gold.withAlpha ((juce::uint8) 0xbf));
        g.setFont (juce::Font (11.0f, juce::Font::bold));

        // L and R sit half a radius above the centre, just beyond the ring's ends, and C sits at
        // the top of the scope area.
        const int y = (int) (s.cy - 0.5f * s.radius);
        drawText (g, "L", { (int) (s.cx - s.radius - 14.0f), y, 13, 13 }, juce::Justification::centredRight);
        drawText (g, "R", { (int) (s.cx + s.radius + 1.0f), y, 13, 13 }, juce::Justification::centredLeft);
        drawText (g, "C", { (int) (s.cx - 6.0f), top + 1, 13, 13 }, juce::Justification::centred);
    }

    //==============================================================================
    // The signal layers and the triangle.
    void drawDots (juce::Graphics& g, const std::vector<ScopeDot>& dots, juce::Colour colour, float brightness,
                   ScopeGeometry s, float zoom)
    {
        for (const auto& d : dots)
        {
            const float m = AnalyserMath::pairMagnitude (d.left, d.right);

            // Pairs this close to zero would land on the centre point and add nothing, so they are
            // skipped.
            if (m < 1.0e-6f)
                continue;

            const auto p = AnalyserMath::mapToScope (d.left, d.right, zoom, s);
            g.setColour (colour.withAlpha (AnalyserMath::dotOpacity (d.alpha, brightness, m)));
            // A 1.8-pixel square is centred on the mapped point.
            g.fillRect (juce::Rectangle<float> (p.x - 0.9f, p.y - 0.9f, 1.8f, 1.8f));
        }
    }

    void drawEnvelope (juce::Graphics& g, const std::vector<ScopeDot>& dots, juce::Colour colour, float brightness,
                       ScopeGeometry s, float zoom)
    {
        // Dots are reduced to one reach per angular bin and then turned into a closed outline,
        // which is filled faintly (15%) and stroked more strongly (72%) at the layer's brightness.
        const auto outline = AnalyserMath::envelopePath (AnalyserMath::envelopeReach (dots, zoom, s), s);

        g.setColour (colour.withAlpha (0.15f * brightness));
        g.fillPath (outline);
        g.setColour (colour.withAlpha (0.72f * brightness));
        g.strokePath (outline, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void drawScopeLayer (juce::Graphics& g, const std::vector<ScopeDot>* dots, juce::Colour colour, float brightness,
                         ScopeGeometry s, const Frame& f)
    {
        // A null list in the Frame draws as empty. In envelope mode this still draws an outline,
        // because every bin then falls back to emptyBinRadius.
        static const std::vector<ScopeDot> none;
        const auto& list = dots != nullptr ? *dots : none;

        if (f.envelope)
            drawEnvelope (g, list, colour, brightness, s, f.zoom);
        else
            drawDots (g, list, colour, brightness, s, f.zoom);
    }

    void drawImageTriangle (juce::Graphics& g, ScopeGeometry s, const Frame& f)
    {
        // The fill alpha comes from the frame, and the outline and rotation line share
        // triangleLineOpacity. The violet line runs from the apex to rotationEnd to show the
        // rotation.
        const auto t = AnalyserMath::imageTriangle (f.width, f.asymmetry, f.rotation, s);

        juce::Path wedge;
        wedge.startNewSubPath (t.apex);
        wedge.lineTo (t.leftEnd);
        wedge.lineTo (t.rightEnd);
        wedge.closeSubPath();

        g.setColour (C::triangleFill.withAlpha (f.triangleAlpha));
        g.fillPath (wedge);

        const float k = AnalyserMath::triangleLineOpacity (f.triangleAlpha);
        g.setColour (C::gold.withAlpha (k));
        g.strokePath (wedge, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.setColour (C::violet.withAlpha (k));
        g.drawLine ({ t.apex, t.rotationEnd }, 1.3f);
    }

    void drawVectorscope (juce::Graphics& g, juce::Rectangle<int> area, const Frame& f)
    {
        g.setColour (C::panelFill);
        g.fillRect (area);

        const auto s = AnalyserMath::scopeGeometry (area);
        drawLevelRings (g, s);
        drawRingLabels (g, s);
        drawSpokes (g, s);
        drawBaseline (g, s);
        drawSideLabels (g, s, area.getY());

        g.setColour (C::panelOutline);
        g.drawRect (area, 1);

        // The grid and labels are drawn before the clip is set. The dots, envelope and triangle
        // are clipped to the scope area so they cannot spill into the bar boxes, and the clip is
        // restored when the function returns.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (area);
        drawScopeLayer (g, f.inputDots, C::inputDots, f.inputBright, s, f);
        drawScopeLayer (g, f.outputDots, C::outputDots, f.outputBright, s, f);
        drawImageTriangle (g, s, f);
    }

    //==============================================================================
    // The bars.
    void drawBox (juce::Graphics& g, juce::Rectangle<int> box)
    {
        g.setColour (C::panelFill);
        g.fillRect (box);
        g.setColour (C::panelOutline);
        g.drawRect (box.toFloat(), 1.0f);
    }

    void drawValueBar (juce::Graphics& g, const AnalyserMath::BarGeometry& b, float value, juce::Colour colour)
    {
        const float xv = b.valueX (value);
        g.setColour (colour);
        // The fill runs from the centre to the value on either side; min and abs keep the width
        // positive. For a value left of the centre it covers [xv, centre].
        g.fillRect (juce::Rectangle<float> (std::min (xv, b.centre), b.top, std::abs (xv - b.centre), b.height));

        g.setColour (C::gold);
        // The marker is 3 pixels wide, centred on xv, and starts 3 pixels above the bar.
        g.fillRect (juce::Rectangle<float> (xv - 1.5f, b.top - 3.0f, 3.0f, 15.6f));
    }

    void drawScale (juce::Graphics& g, const AnalyserMath::BarGeometry& b, const char* low, const char* mid,
                    const char* high, int lowX, int endWidth)
    {
        g.setColour (C::gold.withAlpha ((juce::uint8) 0xa6));
        g.setFont (juce::Font (10.0f));
        const int yb = (int) b.top;
        drawText (g, low, { lowX, yb, endWidth, 9 }, juce::Justification::centredRight);
        drawText (g, mid, { (int) b.centre - 7, (int) (b.top - 13.0f), 14, 12 }, juce::Justification::centred);
        // The high label starts at b.width + 32, which with width = displayWidth − 60 from
        // barGeometry is displayWidth − 28.
        drawText (g, high, { (int) (b.width + 32.0f), yb, endWidth, 9 }, juce::Justification::centredLeft);
    }

    void drawCaption (juce::Graphics& g, const char* caption, juce::Rectangle<int> area)
    {
        g.setColour (C::gold.withAlpha ((juce::uint8) 0x8c));
        g.setFont (juce::Font (9.0f));
        drawText (g, caption, area, juce::Justification::centredLeft);
    }

    void drawCorrelationBox (juce::Graphics& g, int width, int top, float c)
    {
        // The 32-pixel box height matches the boxes reserved by displayLayout.
        drawBox (g, { 0, top, width, 32 });

        const auto b = AnalyserMath::barGeometry (width, top);
        const juce::Rectangle<float> bar (b.x, b.top, b.width, b.height);
        // The gradient runs from red at the left, through semi-transparent gold in the middle, to
        // green at the right. barShade then darkens it so the coloured value bar stands out on
        // top.
        juce::ColourGradient gradient (C::red, b.x, 0.0f, C::green, b.x + b.width, 0.0f, false);
        gradient.addColour (0.5, C::gold.withAlpha ((juce::uint8) 0x99));
        g.setGradientFill (gradient);
        g.fillRect (bar);
        g.setColour (C::barShade);
        g.fillRect (bar);

        drawValueBar (g, b, c, AnalyserMath::correlationColour (c));
        drawScale (g, b, "-1", "0", "+1", 8, 20);

        drawCaption (g, "CORR", { 3, top + 2, 32, 11 });
        g.setColour (C::gold);
        // Two decimals, and no "-0.00" while the value glides toward zero from below.
        drawText (g, juce::String (std::abs (c) < 0.005f ? 0.0f : c, 2), { width - 34, top + 2, 30, 11 },
                  juce::Justification::centredRight);
    }

    void drawBalanceBox (juce::Graphics& g, int width, int top, float balance)
    {
        drawBox (g, { 0, top, width, 32 });

        const auto b = AnalyserMath::barGeometry (width, top);
        g.setColour (C::panBarBackground);
        g.fillRect (juce::Rectangle<float> (b.x, b.top, b.width, b.height));

        // Balance is positive when the right channel is louder, so the bar grows toward the R
        // label.
        drawValueBar (g, b, balance, C::gold.withAlpha ((juce::uint8) 0xb8));
        drawScale (g, b, "L", "C", "R", 14, 14);
        drawCaption (g, "PAN", { 3, top + 2, 28, 11 });
    }
}

void paint (juce::Graphics& g, int width, int height, const Frame& f)
{
    // Both boxes use the full width; only their tops come from the layout.
    const auto layout = AnalyserMath::displayLayout (width, height);
    drawVectorscope (g, layout.scope, f);
    drawCorrelationBox (g, width, layout.corrBox.getY(), f.measured.correlation);
    drawBalanceBox (g, width, layout.panBox.getY(), f.measured.balance);
}
}
