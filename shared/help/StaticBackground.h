#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What an editor paints beneath its controls that changes only with its size (the chrome, the
// panels behind knob groups, dividers), kept as an image and drawn from it: a full repaint then
// costs one image copy instead of the gradients and shadows. The image is rendered at the
// display's pixel scale and redrawn when the size or the scale changes, or after invalidate().
// Message thread only.
class StaticBackground
{
public:
    // Draws the kept image of an editor of the given size, first rendering it with
    // paintStatic when it is missing or out of date. paintStatic must cover every pixel.
    void draw (juce::Graphics& g, int width, int height, const std::function<void (juce::Graphics&)>& paintStatic);

    // The next draw renders the image afresh (for a change other than the size).
    void invalidate() noexcept;

private:
    juce::Image image;
    float imageScale = 0.0f;
};
