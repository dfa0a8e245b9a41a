#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "common/MessageLoop.h"

// Window tests: the native id of a window and clicks delivered through its peer.
namespace testwindow
{
    // The native window of a component on the desktop (0 when it has none).
    inline unsigned long windowIdOf (juce::Component& c)
    {
        auto* peer = c.getPeer();
        return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    // A left click delivered through the window's peer, as the windowing layer hands it on,
    // then a short run of the message loop. Clicks are a second apart, never a double-click.
    inline void clickAt (juce::Component& window, juce::Point<float> p)
    {
        static juce::int64 clickTime = 0;
        auto* peer = window.getPeer();

        if (peer == nullptr)
        {
            ADD_FAILURE() << "the window has no peer";
            return;
        }

        const auto t = juce::Time::currentTimeMillis() + (clickTime += 1000);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, t);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, t + 50);
        testloop::run (30);
    }
}
