/*
 * Picks the kit's font family once per process and builds fonts from it: the main family takes
 * Arial, then Liberation Sans, then the default sans-serif face, and the symbol face takes DejaVu
 * Sans, then the default.
 */
#include "shared/widgets/KitFonts.h"

namespace KitFonts
{
    const juce::String& familyName()
    {
        // A function-local static, so the installed typefaces are scanned only on the first call
        // and every later font reuses the chosen name.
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

    juce::Font font (float height, int styleFlags)
    {
        return juce::Font (familyName(), height, styleFlags);
    }

    juce::Font symbolFont (float height, int styleFlags)
    {
        static const juce::String name = []
        {
            if (juce::Font::findAllTypefaceNames().contains ("DejaVu Sans"))
                return juce::String ("DejaVu Sans");

            return juce::Font::getDefaultSansSerifFontName();
        }();

        return juce::Font (name, height, styleFlags);
    }

    juce::Font defaultFont (float height, int styleFlags)
    {
        return juce::Font (height, styleFlags);
    }
}
