#pragma once

// Base of the tests that show the pair's editor frame as the plug-in's own window on the run's
// X server.
#include "PairEditorTestSupport.h"
#include "common/OnScreenTest.h"

class PairOnScreenTest : public OnScreenTest
{
protected:
    // The editor as the plug-in's window in the host: on the desktop and holding the focus.
    void putOnScreen (pairtest::TestPairEditor& e, juce::Point<int> topLeft)
    {
        e.setWantsKeyboardFocus (true);
        e.setTopLeftPosition (topLeft);
        e.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        e.setVisible (true);
        ASSERT_TRUE (testloop::run (2000, [&] { return e.isShowing(); }));
        e.grabKeyboardFocus();
        ASSERT_TRUE (testloop::run (2000, [&] { return keepsFocus (e); }));
        xtest::bringToForeground (windowIdOf (e));
    }

    // The editor's window holds the platform's keyboard focus (not only the framework's idea of
    // the focused component).
    static bool keepsFocus (pairtest::TestPairEditor& e)
    {
        return e.hasKeyboardFocus (true) && e.getPeer() != nullptr && e.getPeer()->isFocused();
    }
};
