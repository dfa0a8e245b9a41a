#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "shared/widgets/KestrovanKnob.h"
#include "common/KitBuild.h"
#include "common/KitTestAccess.h"
#include "common/MessageLoop.h"

namespace knobtest
{
    using namespace kitbuild;

    inline const char* variantName (KitVariant v)
    {
        return v == KitVariant::pair ? "pair" : "wendrax";
    }

    // Runs the message loop for the given time, or until the condition holds.
    inline bool runLoop (int milliseconds, std::function<bool()> until = {})
    {
        return testloop::run (milliseconds, until);
    }

    // A visible knob of the given size and range, at the origin of its own (desktop-less) space.
    inline void setUp (KestrovanKnob& knob, int width = 81, int height = 110,
                       double minimum = 0.0, double maximum = 100.0, double interval = 0.0)
    {
        knob.setRange (minimum, maximum, interval);
        knob.setBounds (0, 0, width, height);
        knob.setVisible (true);
    }

    // Where the knob's parts sit, by the rules the knob lays itself out with.
    inline KnobModel::Layout layoutOf (const KestrovanKnob& knob)
    {
        return *KnobModel::layoutFor (knob.getWidth(), knob.getHeight(), isPairKit && ! knob.showTexts, knob.fontScale);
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

    // The in-place value editor, while the knob shows one.
    inline juce::TextEditor* valueEditorOf (KestrovanKnob& knob)
    {
        for (auto* child : knob.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                return editor;
        return nullptr;
    }

    // Opens the value editor with a plain double-click, as the user does; the editor has not
    // begun to grow yet.
    inline juce::TextEditor* openEditorNow (KestrovanKnob& knob)
    {
        knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (0), 2));
        return valueEditorOf (knob);
    }

    // The same, ready for typing: the editor's own text notifications arrive before the user types.
    inline juce::TextEditor* openEditor (KestrovanKnob& knob)
    {
        auto* editor = openEditorNow (knob);
        if (editor != nullptr)
            runLoop (20);
        return editor;
    }

    // Closes an open value editor without applying it (Escape) and waits until it is gone.
    inline bool cancelEditor (KestrovanKnob& knob)
    {
        if (auto* editor = valueEditorOf (knob))
            editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        return runLoop (2000, [&] { return valueEditorOf (knob) == nullptr; });
    }

    // Drags the knob (absolute, from its current value) to `value` for one tick of its timer,
    // which leaves a trail tick at that value's angle, and back, ending the drag.
    inline void leaveTrailTick (KestrovanKnob& knob, double value)
    {
        const auto start = knob.getValue();
        const auto pixels = (float) ((value - start) / (knob.getMaximum() - knob.getMinimum()) * 1200.0);
        knob.mouseDown (mouseEvent (knob, 40, 500, mods (0)));
        knob.mouseDrag (mouseEvent (knob, 40, 500.0f - pixels, mods (0)));
        KnobTestAccess::tick (knob);
        knob.mouseDrag (mouseEvent (knob, 40, 500, mods (0)));
        knob.mouseUp (mouseEvent (knob, 40, 500, mods (0)));
    }

    // Alpha of the reset flash: a pixel at 9 o'clock between the body and the track, where
    // nothing else is drawn while the pointer points elsewhere.
    inline int flashAlpha (KestrovanKnob& knob)
    {
        const auto l = layoutOf (knob);
        return render (knob).getPixelAt ((int) (l.centreX - 0.65f * l.radius), (int) l.centreY).getAlpha();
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
