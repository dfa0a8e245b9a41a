#pragma once

#include <juce_graphics/juce_graphics.h>

// One font family for the whole kit and the editors: "Arial" where it is installed, else its
// metric-compatible stand-in "Liberation Sans", else the default sans-serif face.
namespace KitFonts
{
    // The chosen family name (looked up once).
    const juce::String& familyName();

    // A font of the kit's family at the given height and style flags (juce::Font::plain, bold...).
    juce::Font font (float height, int styleFlags = juce::Font::plain);

    // A face that has symbol glyphs such as the gear sign, for texts the main face lacks.
    juce::Font symbolFont (float height, int styleFlags = juce::Font::plain);

    // The framework's default sans-serif face: the meter's read-out and its settings panel.
    juce::Font defaultFont (float height, int styleFlags = juce::Font::plain);
}
