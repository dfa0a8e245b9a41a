/*
 * Helpers for the help tests: a cleared image to paint into, a per-channel colour comparison with
 * a tolerance, and made-up mouse events. The events let a test call a component's own mouseDown
 * and mouseUp directly, with no desktop or message loop. click builds both of its events through
 * mouseEvent, so a press and its release always land on the same point.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace helptest
{
    inline juce::Image blankImage (int w, int h)
    {
        // Passing true clears the image, so every pixel starts at zero and a paint call leaves
        // only what it drew.
        return juce::Image (juce::Image::ARGB, w, h, true);
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        // Each of the four channels must pass on its own: with tolerance 6, red 0x20 against 0x25
        // passes, but any one channel off by 7 fails the whole comparison.
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    inline juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods, int clicks)
    {
        // The centre, in the component's own coordinates, so the event always falls inside its
        // bounds.
        const juce::Point<float> p (c.getWidth() * 0.5f, c.getHeight() * 0.5f);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                                 juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY,
                                 &c, &c, now, p, now, clicks, false);
    }

    // A plain left click as the component's own handlers see it.
    inline void click (juce::Component& c)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        c.mouseDown (mouseEvent (c, left, 1));
        // The release carries no button modifiers; only the press sets the left button.
        c.mouseUp (mouseEvent (c, juce::ModifierKeys(), 1));
    }
}
