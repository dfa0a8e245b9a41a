#pragma once

#include "gainpair/editor/PairTexts.h"

#include <juce_graphics/juce_graphics.h>

// Where the pair editor frame puts its parts. The frame is a 300-pixel design square scaled by
// s = width / 300; the header controls, the status band and the footer keep their pixel sizes.
namespace PairLayout
{
    constexpr int designSize = 300;
    constexpr int minSize = 300;
    constexpr int maxSize = 700;

    // The layout scale of an editor of the given width.
    float scaleFor (int width) noexcept;

    // A design length in pixels: v * s rounded to the nearest integer, halves to even.
    int scaled (float v, float s) noexcept;

    struct Frame
    {
        juce::Rectangle<int> helpButton, linkIdLabel, linkIdBox, logoZone, titleZone, linkZone, scaleZone;
        juce::Rectangle<int> meter, bypassButton, mainKnob;
        juce::Rectangle<int> gainCaption, gainValue, compensationCaption, compensationValue;
        juce::Rectangle<int> statusBand;
        float captionFontHeight = 0, valueFontHeight = 0;
    };

    // The frame's layout in an editor of the given size. Lumora's meter stands on the left and its
    // bypass button on the right, Tessik's the other way round.
    Frame compute (int width, int height, PairPlugin);

    // The soft panels painted behind the main knob and behind the read-out grid.
    juce::Rectangle<float> knobPanel (juce::Rectangle<int> mainKnob) noexcept;
    juce::Rectangle<float> readOutPanel (juce::Rectangle<int> gainCaption, juce::Rectangle<int> gainValue) noexcept;
}
