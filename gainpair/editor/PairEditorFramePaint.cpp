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
    juce::Path icon;
    icon.addCentredArc (12.0f, 12.0f, 8.1f, 8.1f, 0.0f, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
    icon.startNewSubPath (12.0f, 3.0f);
    icon.lineTo (12.0f, 11.1f);
    return icon;
}

void PairEditorFrame::paint (juce::Graphics& g)
{
    pace.painted();   // a host showing its window again: the timer catches up at once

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
    const auto scale = layoutScale();
    const auto button = bypassButton.getBounds().toFloat();

    g.setColour (bypassLedColour());
    g.strokePath (makeBypassIconPath(),
                  juce::PathStrokeType (ledThickness * scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  juce::AffineTransform::scale (scale).translated (button.getX() + ledInset * scale,
                                                                   button.getY() + ledInset * scale));
}

// The icon lies inside the button's box at every scale; 2 px more hold the stroke's edge.
juce::Rectangle<int> PairEditorFrame::ledArea() const
{
    return bypassButton.getBounds().expanded (2);
}

void PairEditorFrame::paintSoftPanels (juce::Graphics& g)
{
    drawShadowedPanel (g, PairLayout::knobPanel (frameLayout.mainKnob), panelCorner, knobPanelOutline);
    drawShadowedPanel (g, PairLayout::readOutPanel (frameLayout.gainCaption, frameLayout.gainValue), panelCorner,
                       readOutPanelOutline);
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
            FlowParticle::draw (g, colour, path.getStart(), path.getEnd(), dots.positions[i], 1);
}

// Out-flow dots run from the knob to the design's right edge, in-flow dots from its left edge to
// the knob, along a line through the knob where flow paths meet knobs.
juce::Line<float> PairEditorFrame::flowPath (bool inward) const
{
    const auto knob = FlowParticle::knobEnd (frameLayout.mainKnob.toFloat());
    const auto square = frameLayout.square.toFloat();

    return inward ? juce::Line<float> ({ square.getX(), knob.y }, knob) : juce::Line<float> (knob, { square.getRight(), knob.y });
}

juce::Rectangle<int> PairEditorFrame::flowArea (const FlowDots& dots, bool inward) const
{
    const auto path = flowPath (inward);
    return dots.area (path.getStart(), path.getEnd(), 1);
}
