#pragma once

#include "common/MessageLoop.h"
#include "common/TolerantXErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

// Base of the tests that open real windows on an X server (on Linux each test has one of its own,
// common/own-x-server; under Wine the run's): X errors are logged instead of ending the program,
// and without a display the test is skipped. Mouse input reaches a window through its peer, as
// the windowing layer hands it on.
class OnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        xtest::installTolerantErrorHandler();

        if (! xtest::displayAvailable())
            GTEST_SKIP() << "no X display";
    }

    // The native window of a component on the desktop (0 when it has none).
    static unsigned long long windowIdOf (juce::Component& c)
    {
        auto* peer = c.getPeer();
        return peer != nullptr ? (unsigned long long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    // The first component of that type on the desktop (a window the editor opened), or null.
    template <typename T>
    static T* findOnDesktop()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = dynamic_cast<T*> (desktop.getComponent (i)))
                return c;
        return nullptr;
    }

    // The user area (without panels) of the display that shows most of a component.
    static juce::Rectangle<int> userAreaAround (juce::Component& c)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (c.getScreenBounds());
        return display != nullptr ? display->userArea : juce::Rectangle<int>();
    }

    // A left click at a point of the window (its own coordinates), then a short message loop.
    void clickAt (juce::Component& window, juce::Point<float> p)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        // Clicks a second apart, so that no two make a double click.
        const auto t = juce::Time::currentTimeMillis() + (clickTime += 1000);
        send (*peer, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), t);
        send (*peer, p, juce::ModifierKeys(), t + 50);
        testloop::run (30);
    }

    // The mouse moving, no button down, to a point of the window.
    void moveTo (juce::Component& window, juce::Point<float> p)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        send (*peer, p, juce::ModifierKeys(), juce::Time::currentTimeMillis());
    }

private:
    static void send (juce::ComponentPeer& peer, juce::Point<float> p, juce::ModifierKeys mods, juce::int64 time)
    {
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time);
    }

    juce::int64 clickTime = 0;
};
