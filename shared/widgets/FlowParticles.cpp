/*
 * Draws one flow particle as a faint stroked tail that ends at the head, then a 2 px head in the
 * particle's colour with a smaller white core on top.
 */
#include "shared/widgets/FlowParticles.h"

#include "shared/widgets/KitColours.h"

void FlowParticle::draw (juce::Graphics& g, juce::Colour colour, juce::Point<float> from, juce::Point<float> to,
                         float t, int direction)
{
    const auto path = to - from;
    const auto head = from + path * t;
    // The tail starts tailLength behind the head, on the side it came from, and is clamped to the
    // path: at t = 0.03 going forward it starts at 0, not at -0.03.
    const auto tailT = direction > 0 ? juce::jmax (t - tailLength, 0.0f) : juce::jmin (t + tailLength, 1.0f);

    juce::Path tail;
    tail.startNewSubPath (from + path * tailT);
    tail.lineTo (head);
    g.setColour (colour.withAlpha ((juce::uint8) 0x4c));
    g.strokePath (tail, juce::PathStrokeType (0.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (colour.withAlpha ((juce::uint8) 0xe6));
    g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (head));
    g.setColour (KitColours::particleCore);
    g.fillEllipse (juce::Rectangle<float> (0.9f, 0.9f).withCentre (head));
}
