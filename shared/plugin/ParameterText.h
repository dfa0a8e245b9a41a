#pragma once

#include "shared/maths/NumberText.h"

#include <juce_core/juce_core.h>

#include <limits>

// What a float parameter of the family reads from a text: the host's (a value typed into its own
// view of the parameter) and a knob's value editor's (through the knob's attachment). The
// number at the start of the text, 0 when there is none, as JUCE's default reads ordinary texts,
// but by NumberText rather than JUCE's reader. Beyond a float's range it is an infinity of its
// sign, which the parameter's range clamps.
inline float floatParameterFromText (const juce::String& text)
{
    constexpr auto largest = (double) std::numeric_limits<float>::max();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const double x = NumberText::leadingNumber (text.toRawUTF8());

    return x > largest ? inf : x < -largest ? -inf : (float) x;
}
