#pragma once

#include "shared/widgets/KestrovanMeter.h"

#include <memory>

namespace MeterTest
{
    // A visible meter of the given size and build.
    std::unique_ptr<KestrovanMeter> makeMeter (KitVariant variant = KitVariant::wendrax, int width = 40, int height = 200);

    // Paints the component onto an opaque black image of its size.
    juce::Image render (juce::Component& c);

    // The pixel that a fill of `colour` leaves over an opaque `base` pixel.
    juce::Colour over (juce::Colour base, juce::Colour colour);

    juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods, int clicks = 1);

    // Pushes a level with instant ballistics, so that peakDb becomes exactly that level.
    void setInstantBallistics (KestrovanMeter& m, float brightness = 84.0f);
}
