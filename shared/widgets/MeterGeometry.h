#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Where a meter's parts sit: the caption over the bar, the bar with its LED column, the
// read-out under it and the dB scale beside it (scale position 0 left, 1 right, 2 none).
struct MeterGeometry
{
    juce::Rectangle<float> captionArea, barArea, readoutArea, scaleArea, ledArea;

    // None for a meter smaller than 4 by 20 or without room for a bar: it keeps its last layout.
    static std::optional<MeterGeometry> forSize (int width, int height, int scalePosition);

    // The y of a level: 0 dB at the top of the LED column, +3 dB 6 px above it, -48 dB and
    // below at its bottom, linear in between.
    float dbToY (float db) const noexcept;
};
