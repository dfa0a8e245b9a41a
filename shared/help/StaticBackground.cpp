/*
 * Renders the static layers once into an RGB image at the context's physical pixel scale and draws
 * it back at logical size. The image is rebuilt only when its pixel size or scale changes, or
 * after invalidate() empties it.
 */
#include "shared/help/StaticBackground.h"

void StaticBackground::draw (juce::Graphics& g, int width, int height,
                             const std::function<void (juce::Graphics&)>& paintStatic)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // jmax keeps the image at least one pixel wide and tall: a width of 0 at scale 2 still gives
    // 1.
    const int w = juce::jmax (1, juce::roundToInt ((float) width * scale));
    const int h = juce::jmax (1, juce::roundToInt ((float) height * scale));

    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || imageScale != scale)
    {
        image = juce::Image (juce::Image::RGB, w, h, false);
        juce::Graphics ig (image);
        ig.addTransform (juce::AffineTransform::scale (scale));
        paintStatic (ig);
        imageScale = scale;
    }

    if (scale == 1.0f)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}

void StaticBackground::invalidate() noexcept
{
    image = {};
}
