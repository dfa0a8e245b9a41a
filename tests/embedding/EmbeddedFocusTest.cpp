// A view embedded in a host's window, made of the framework's plain components: clicks leave the
// keyboard with the host, and a text editor that takes the focus keeps it when the window's own
// focus event arrives afterwards (the framework used to hand it back to the control that had it
// last, so typed keys went to a button).
#include "common/EmbeddedView.h"

namespace
{
    struct View : juce::Component
    {
        View()
        {
            addAndMakeVisible (button);
            addAndMakeVisible (text);
            button.setBounds (10, 10, 120, 30);
            text.setBounds (10, 60, 200, 30);
            setSize (300, 200);
        }

        juce::TextButton button { "Button" };
        juce::TextEditor text;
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
    view.text.setWantsKeyboardFocus (false);
    embed (view);

    int clicks = 0;
    view.button.onClick = [&] { ++clicks; };
    clickOn (view.button);
    clickOn (view);

    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (hostHasFocus());
}

TEST_F (EmbeddedFocus, ATextEditorThatTookTheKeysKeepsThemWhenTheWindowsFocusEventArrives)
{
    embed (view);

    // The button had the keyboard when the host took it back.
    view.button.grabKeyboardFocus();
    ASSERT_TRUE (testloop::run (2000, [&] { return viewHasFocus() && view.button.hasKeyboardFocus (false); }));
    hover (view.button);   // the pointer over the view, as the user's is (and the window's own focus event has come)
    testloop::run (300);
    host->takeFocus();
    ASSERT_TRUE (testloop::run (2000, [&] { return ! view.button.hasKeyboardFocus (false); }));

    // Now the text editor takes it (as a knob's value editor does on a double click); the
    // window's focus event follows.
    view.text.grabKeyboardFocus();
    EXPECT_TRUE (view.text.hasKeyboardFocus (false));
    testloop::run (300);
    EXPECT_TRUE (view.text.hasKeyboardFocus (false));

    xhost::type ("42");
    testloop::run (100);
    EXPECT_EQ (view.text.getText(), "42");
}
