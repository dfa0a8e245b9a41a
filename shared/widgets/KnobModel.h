#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The knob's rules that depend on numbers alone: the angle of a value, where the parts of a knob
// of a given size sit, how its label is spelt, and the boxes of its in-place value editor.
namespace KnobModel
{
    // Angles are radians clockwise from 12 o'clock; the sweep runs 270 degrees, from 225 to 495
    // degrees, with its gap at the bottom.
    constexpr float sweepStart = 3.926991f;
    constexpr float sweepLength = 4.712389f;
    constexpr float sweepEnd = 8.6393795f;

    // The knob angle of a proportion (0..1) of the slider's range.
    float angleFor (double proportion) noexcept;

    // Where the parts of a knob sit. The geometry follows the width: the circle fills the top
    // square, the value text sits in the gap of the arc under the body and the label below it.
    struct Layout
    {
        float radius = 0, bodyRadius = 0, arcRadius = 0, pointerOuterRadius = 0, pointerInnerRadius = 0;
        float centreX = 0, centreY = 0, valueTextY = 0;
        juce::Rectangle<float> bodyBounds, knobBounds;
        float valueFontHeight = 0, labelFontHeight = 0;

        // The point at an angle and a distance from the centre.
        juce::Point<float> pointAt (float angle, float rho) const noexcept;
        juce::Path trackArc() const;
    };

    // None for a knob narrower than 4 px, which draws nothing. `centred` puts the circle at
    // mid-height instead (the pair's knob without texts).
    std::optional<Layout> layoutFor (int width, int height, bool centred, float fontScale);

    // The label as drawn: lower case with a capital first letter ("Trim Out" reads "Trim out").
    juce::String labelTextFor (const juce::String& name);

    // One animated move of the in-place value editor.
    struct EditorMove
    {
        juce::Rectangle<int> from, to;
        float alpha = 1.0f;
        int milliseconds = 0;
    };

    // Opening: from a small box 8 px low up into a box half the knob's width on the text line.
    EditorMove editorOpening (int width, float valueTextY);

    // Closing: shrinking to half its size 8 px lower while it fades out.
    EditorMove editorClosing (juce::Rectangle<int> current);

    // The editor's font height follows the knob's width alone, never its font scale.
    float editorFontHeight (int width) noexcept;
}
