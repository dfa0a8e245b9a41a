#pragma once

#include "gainpair/editor/PairTexts.h"
#include "gainpair/settings/PairEditorSettings.h"

#include <juce_graphics/juce_graphics.h>

// Where the pair editor frame puts its parts. The frame is a 300-pixel design square scaled by
// s = side / 300; the header controls, the status band and the footer keep their pixel sizes.
// The editor keeps itself square, but a host may give its view any size without asking (Ardour
// makes it at least as wide as its toolbar): the square then takes the smaller side, centred,
// and the space around it stays plain.
namespace PairLayout
{
    constexpr int designSize = 300;
    constexpr int minSize = PairSettings::editorWidth.minimum;
    constexpr int maxSize = PairSettings::editorWidth.maximum;

    // The layout scale of a square of the given side.
    float scaleFor (int side) noexcept;

    // A design length in pixels at a layout scale: rounded to the nearest integer, halves to even.
    int scaled (float designLength, float scale) noexcept;

    // A side the editor takes itself: within minSize .. maxSize.
    int limitedSide (int side) noexcept;

    // The design square in a view of the given size: the smaller side, centred.
    juce::Rectangle<int> squareIn (int width, int height) noexcept;

    struct Frame
    {
        juce::Rectangle<int> square;   // where the design lies in the view
        float scale = 1.0f;            // of the design in that square

        juce::Rectangle<int> helpButton, linkIdLabel, linkIdBox, logoZone, titleZone, linkZone, scaleZone;
        juce::Rectangle<int> meter, bypassButton, mainKnob;
        juce::Rectangle<int> gainCaption, gainValue, compensationCaption, compensationValue;
        juce::Rectangle<int> statusBand;
        float captionFontHeight = 0, valueFontHeight = 0;

        // Each editor's own parts: Lumora's role badge and letter under its bypass button,
        // Tessik's trim knob at the lower left (empty in the other editor).
        juce::Rectangle<int> badge, letterLabel, trimKnob;
    };

    // The layout in a view of the given size. Lumora's meter stands on the left and its bypass
    // button on the right, Tessik's the other way round.
    Frame compute (int width, int height, PairPlugin);

    // The soft panels painted behind the main knob and behind the read-out grid.
    juce::Rectangle<float> knobPanel (juce::Rectangle<int> mainKnob) noexcept;
    juce::Rectangle<float> readOutPanel (juce::Rectangle<int> gainCaption, juce::Rectangle<int> gainValue) noexcept;
}
