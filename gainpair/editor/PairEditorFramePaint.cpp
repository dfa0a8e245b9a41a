#include "gainpair/editor/PairEditorFrame.h"

#include "gainpair/editor/PairColours.h"
#include "shared/help/EditorChrome.h"

namespace
{
    constexpr int titleBoxWidth = 140;
    constexpr float ledThickness = 2.5f;     // at s = 1
    constexpr float ledInset = 8.0f;         // of the icon inside the bypass button, at s = 1
    constexpr float panelCorner = 6.0f;
    constexpr float knobPanelOutline = 0.65f;
    constexpr float readOutPanelOutline = 0.35f;

    juce::Colour flowColourOf (PairPlugin plugin)
    {
        return plugin == PairPlugin::lumora ? PairColours::gold : PairColours::violet;
    }
}

juce::Path makeBypassIconPath()
{
    juce::Path p;
    p.addCentredArc (12.0f, 12.0f, 8.1f, 8.1f, 0.0f, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
    p.startNewSubPath (12.0f, 3.0f);
    p.lineTo (12.0f, 11.1f);
    return p;
}

void PairEditorFrame::paint (juce::Graphics& g)
{
    // Chrome, LED, soft panels: the panels never reach the LED (they stay at least 18 px away
    // at every size), so painting them with the chrome before the LED gives the same pixels.
    background.draw (g, getWidth(), getHeight(), [this] (juce::Graphics& layer)
    {
        paintChrome (layer);
        paintSoftPanels (layer);
    });
    paintBypassLed (g);
}

void PairEditorFrame::paintChrome (juce::Graphics& g)
{
    const auto square = frameLayout.square;
    if (square != getLocalBounds())
        g.fillAll (PairColours::hostMargin);

    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (square.getPosition());
    g.reduceClipRegion (0, 0, square.getWidth(), square.getHeight());
    EditorChrome::paint (g, square.getWidth(), square.getHeight(), { PairTexts::title (plugin), titleBoxWidth });
}

void PairEditorFrame::paintBypassLed (juce::Graphics& g)
{
    const auto s = layoutScale();
    const auto b = bypassButton.getBounds().toFloat();

    g.setColour (bypassLedColour());
    g.strokePath (makeBypassIconPath(),
                  juce::PathStrokeType (ledThickness * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  juce::AffineTransform::scale (s).translated (b.getX() + ledInset * s, b.getY() + ledInset * s));
}

// The icon lies inside the button's box at every scale; 2 px more hold the stroke's edge.
juce::Rectangle<int> PairEditorFrame::ledArea() const
{
    return bypassButton.getBounds().expanded (2);
}

void PairEditorFrame::paintSoftPanels (juce::Graphics& g)
{
    const auto& f = frameLayout;
    drawShadowedPanel (g, PairLayout::knobPanel (f.mainKnob), panelCorner, knobPanelOutline);
    drawShadowedPanel (g, PairLayout::readOutPanel (f.gainCaption, f.gainValue), panelCorner, readOutPanelOutline);
}

void PairEditorFrame::paintOverChildren (juce::Graphics& g)
{
    if (outFlow.count == 0 && inFlow.count == 0)
        return;

    paintFlow (g, outFlow, false);
    paintFlow (g, inFlow, true);
}

void PairEditorFrame::paintFlow (juce::Graphics& g, const FlowDots& dots, bool inward)
{
    const auto colour = flowColourOf (plugin);
    const auto path = flowPath (inward);

    // An in-flow dot still waiting before its path (position below 0) is not drawn.
    for (int i = 0; i < dots.count; ++i)
        if (! inward || dots.positions[i] >= 0.0f)
            drawFlowDot (g, colour, dots.positions[i], path.getStart(), path.getEnd());
}

// Out-flow dots run from the knob to the design's right edge, in-flow dots from its left edge to
// the knob, along a line through the knob at pathHeight of its height.
juce::Line<float> PairEditorFrame::flowPath (bool inward) const
{
    const auto k = frameLayout.mainKnob.toFloat();
    const auto y = k.getY() + FlowDots::pathHeight * k.getHeight();
    const auto cx = k.getX() + 0.5f * k.getWidth();
    const auto square = frameLayout.square.toFloat();

    return inward ? juce::Line<float> (square.getX(), y, cx, y) : juce::Line<float> (cx, y, square.getRight(), y);
}

// The box around the dots drawn now, trails and heads (empty when none shows).
juce::Rectangle<int> PairEditorFrame::flowArea (const FlowDots& dots, bool inward) const
{
    float from = 2.0f, to = -1.0f;
    for (int i = 0; i < dots.count; ++i)
        if (! inward || dots.positions[i] >= 0.0f)
        {
            from = juce::jmin (from, dots.positions[i] - FlowDots::trailLength);
            to = juce::jmax (to, dots.positions[i]);
        }

    if (to < from)
        return {};

    const auto path = flowPath (inward);
    const juce::Rectangle<float> box (path.getPointAlongLineProportionally (juce::jmax (0.0f, from)),
                                      path.getPointAlongLineProportionally (to));
    // A head is 2 px wide, a trail 0.6 px: 2 px around the path hold both.
    return box.expanded (2.0f).getSmallestIntegerContainer();
}
