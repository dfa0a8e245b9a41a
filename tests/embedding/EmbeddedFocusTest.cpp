// The framework's plain components inside a host (X11), with JUCE as patched for that
// (cmake/patches/juce_gui_basics.patch): a click into a view embedded in the host's window, in a
// content component that comes to the front on every click as JUCE's VST3 wrapper's does, leaves
// the keyboard with the host; and a window that ignores key presses (a pop-up list, a tool
// window) never takes the keyboard, also when a component in it asks for it.
#include "common/EmbeddedView.h"

namespace
{
    struct View : juce::Component
    {
        View()
        {
            addAndMakeVisible (button);
            button.setBounds (10, 10, 120, 30);
            setSize (300, 200);
        }

        juce::TextButton button { "Button" };
    };

    class EmbeddedFocus : public EmbeddedViewTest
    {
    protected:
        View view;
    };
}

TEST_F (EmbeddedFocus, AClickOnAControlThatTakesNoFocusLeavesTheKeyboardWithTheHost)
{
    view.button.setWantsKeyboardFocus (false);
    embed (view);

    int clicks = 0;
    view.button.onClick = [&] { ++clicks; };
    clickOn (view.button);
    clickOn (view);

    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (hostHasFocus());
}

TEST_F (EmbeddedFocus, AWindowThatIgnoresKeyPressesNeverTakesTheKeyboard)
{
    // A pop-up window of the plug-in's, over the host's window, with a control that wants the keys.
    View popup;
    popup.setTopLeftPosition (hostX + 50, hostY + 50);
    popup.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    popup.setVisible (true);
    ASSERT_TRUE (testloop::run (2000, [&] { return popup.isShowing(); }));
    testloop::run (100);
    ASSERT_TRUE (hostHasFocus());

    popup.button.grabKeyboardFocus();
    popup.toFront (true);
    clickAt (popup.button.getScreenBounds().getCentre());

    EXPECT_TRUE (hostHasFocus());
    popup.removeFromDesktop();
}
