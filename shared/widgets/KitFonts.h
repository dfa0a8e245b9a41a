#pragma once

#include <juce_graphics/juce_graphics.h>

// One font family for the whole kit and the editors: "Arial" where it is installed, else its
// metric-compatible stand-in "Liberation Sans", else the default sans-serif face.
// Header-only: the help pieces use it without linking either build of the kit.
namespace KitFonts
{
    // The chosen family name (looked up once).
    inline const juce::String& familyName()
    {
        static const juce::String name = []
        {
            const auto installed = juce::Font::findAllTypefaceNames();

            for (auto* candidate : { "Arial", "Liberation Sans" })
                if (installed.contains (candidate))
                    return juce::String (candidate);

            return juce::Font::getDefaultSansSerifFontName();
        }();

        return name;
    }

    // A font of the kit's family at the given height and style flags (juce::Font::plain, bold...).
    inline juce::Font font (float height, int styleFlags = juce::Font::plain)
    {
        return juce::Font (familyName(), height, styleFlags);
    }

    // A face that has symbol glyphs such as the gear sign, for texts the main face lacks.
    inline juce::Font symbolFont (float height, int styleFlags = juce::Font::plain)
    {
        static const juce::String name = []
        {
            if (juce::Font::findAllTypefaceNames().contains ("DejaVu Sans"))
                return juce::String ("DejaVu Sans");

            return juce::Font::getDefaultSansSerifFontName();
        }();

        return juce::Font (name, height, styleFlags);
    }

    // The framework's default sans-serif face: the meter's read-out and its settings panel.
    inline juce::Font defaultFont (float height, int styleFlags = juce::Font::plain)
    {
        return juce::Font (height, styleFlags);
    }
}
