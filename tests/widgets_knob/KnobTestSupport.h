#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "shared/widgets/KestrovanKnob.h"
#include "common/MessageLoop.h"

namespace knobtest
{
    // Runs the message loop for the given time, or until the condition holds.
    inline bool runLoop (int milliseconds, std::function<bool()> until = {})
    {
        return testloop::run (milliseconds, until);
    }

    inline const char* variantName (KitVariant v)
    {
        return v == KitVariant::pair ? "pair" : "wendrax";
    }

    // A visible knob of the given size and range, at the origin of its own (desktop-less) space.
    inline void setUp (KestrovanKnob& knob, KitVariant variant, int width = 81, int height = 110,
                       double minimum = 0.0, double maximum = 100.0, double interval = 0.0)
    {
        knob.variant = variant;
        knob.setRange (minimum, maximum, interval);
        knob.setBounds (0, 0, width, height);
        knob.setVisible (true);
    }

    inline juce::MouseEvent mouseEvent (juce::Component& c, float x, float y, juce::ModifierKeys mods,
                                        int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, { x, y }, now, clicks, false);
    }

    inline juce::ModifierKeys mods (int flags)
    {
        return juce::ModifierKeys (flags | juce::ModifierKeys::leftButtonModifier);
    }

    // Paints the knob alone onto a transparent image.
    inline juce::Image render (KestrovanKnob& knob)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, knob.getWidth()), juce::jmax (1, knob.getHeight()), true);
        juce::Graphics g (image);
        knob.paint (g);
        return image;
    }

    // Hue in degrees of a colour.
    inline float hueDegrees (juce::Colour c)
    {
        return c.getHue() * 360.0f;
    }

    inline float hueDistance (float a, float b)
    {
        const auto d = std::abs (a - b);
        return juce::jmin (d, 360.0f - d);
    }

    // True when any pixel of the box differs from transparent.
    inline bool hasInk (const juce::Image& image, juce::Rectangle<int> box)
    {
        box = box.getIntersection (image.getBounds());
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return true;
        return false;
    }
}
