#pragma once

#include "shared/widgets/KestrovanMeter.h"
#include "common/KitBuild.h"
#include "common/KitTestAccess.h"

#include <functional>
#include <memory>

namespace MeterTest
{
    using namespace kitbuild;

    // A visible meter of the given size.
    std::unique_ptr<KestrovanMeter> makeMeter (int width = 40, int height = 200);

    // Where the parts of a meter of this size sit (it has a usable size).
    MeterGeometry geometryOf (const KestrovanMeter& m, int scalePosition = 2);

    // Paints the component onto an opaque black image of its size.
    juce::Image render (juce::Component& c);

    // The pixel that a fill of `colour` leaves over an opaque `base` pixel.
    juce::Colour over (juce::Colour base, juce::Colour colour);

    juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods, int clicks = 1);

    // A plain click on the read-out of a meter without scale, which clears the hold.
    void clickReadout (KestrovanMeter& m);

    // Levels follow their input at once (attack and release 0 ms), so that a pushed level is shown as it is.
    void setInstantBallistics (KestrovanMeter& m, float brightness = 84.0f);

    // Whether a meter without scale draws a hold line at the level: the line crosses the gap
    // between the bar's outline and its LED column, where only the bar's fill is otherwise.
    bool showsHoldLineAt (KestrovanMeter& m, float db);
    bool showsAnyHoldLine (KestrovanMeter& m);
}
