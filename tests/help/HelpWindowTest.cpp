// The help window on a real desktop (Linux: an X server, xvfb-run; Windows: Wine under Xvfb):
// placement beside the plug-in window (the rule the analyser shares), showing and hiding, and the
// no-activate behaviour that keeps focus with the host.
#include "shared/help/HelpWindow.h"
#include "common/OnScreenTest.h"
#include "common/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    using R = juce::Rectangle<int>;

    void pump (int ms = 30)
    {
        testloop::run (ms);
    }

    template <typename Condition>
    bool waitFor (Condition condition, int timeoutMs = 2000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 20)
        {
            if (condition())
                return true;
            pump (20);
        }
        return condition();
    }

    // A stand-in for the plug-in's window in the host: a focusable window of its own.
    struct HostWindow : juce::Component
    {
        explicit HostWindow (R bounds)
        {
            setWantsKeyboardFocus (true);
            setBounds (bounds);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    };

    class HelpWindowOnScreen : public OnScreenTest
    {
    protected:
        HelpPanel panel { "English help\n", "Ayuda en espanol\n" };
    };
}

TEST (PluginWindowPlacement, OnThePreferredSideElseTheOtherAndAlwaysWithinTheUserArea)
{
    using Side = PluginWindow::Side;
    const R screen { 0, 0, 1920, 1080 };
    const struct { R plugin; int w, h; R area; Side side; R expected; } cases[] = {
        // The help window: on the left.
        { { 700, 200, 400, 500 },  340, 426, screen, Side::left, { 356, 237, 340, 426 } },
        { { 900, 40, 500, 427 },   340, 426, screen, Side::left, { 556, 40, 340, 426 } },
        // No room on the left: on the right, and no higher than the area's top.
        { { 100, 50, 300, 300 },   340, 426, screen, Side::left, { 404, 0, 340, 426 } },
        { { 0, 0, 10, 11 },        340, 426, screen, Side::left, { 14, 0, 340, 426 } },     // -415 / 2 truncates toward zero
        { { 0, 300, 250, 300 },    200, 101, screen, Side::left, { 254, 399, 200, 101 } },
        // Near the bottom: lifted into the area.
        { { 1600, 900, 320, 200 }, 340, 426, screen, Side::left, { 1256, 654, 340, 426 } },
        // A panel along the top: the area starts below it.
        { { 800, 30, 300, 300 },   340, 426, { 0, 30, 1920, 1050 }, Side::left, { 456, 30, 340, 426 } },
        // A second display to the right of the first: its own left edge counts.
        { { 1950, 100, 300, 300 }, 340, 426, { 1920, 0, 1280, 1024 }, Side::left, { 2254, 37, 340, 426 } },
        // Room on neither side: against the area's left edge, over the plug-in window.
        { { 100, 0, 600, 600 },    340, 426, { 0, 0, 800, 600 }, Side::left, { 0, 87, 340, 426 } },
        // Larger than the area: its top-left corner stays in view.
        { { 0, 0, 100, 100 },      340, 426, { 0, 0, 300, 300 }, Side::left, { 0, 0, 340, 426 } },

        // The analyser: on the right.
        { { 600, 100, 380, 918 },  600, 426, screen, Side::right, { 984, 346, 600, 426 } },
        // Near the screen's right edge, with its settings column open: on the left.
        { { 1450, 80, 392, 918 },  790, 561, screen, Side::right, { 656, 258, 790, 561 } },
        // Near the right edge of a second display: the left side, on that display.
        { { 2800, 100, 380, 918 }, 600, 426, { 1920, 0, 1280, 1024 }, Side::right, { 2196, 346, 600, 426 } },
        // Room on neither side: against the area's right edge, over the plug-in window.
        { { 200, 100, 400, 500 },  600, 426, { 0, 0, 1000, 800 }, Side::right, { 400, 137, 600, 426 } },
        // Near the bottom right: lifted into the area, still on the right.
        { { 400, 700, 380, 918 },  600, 426, screen, Side::right, { 784, 654, 600, 426 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PluginWindow::placementBeside (c.plugin, c.w, c.h, c.area, c.side), c.expected)
            << c.plugin.toString() << " in " << c.area.toString() << (c.side == Side::left ? ", left" : ", right");
}

TEST_F (HelpWindowOnScreen, BuiltOnTheDesktopHiddenWithTheNoActivateFlags)
{
    HelpWindow window (panel);
    const int titleBar = window.getTitleBarHeight();

    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (window.getName(), "Help");
    EXPECT_GT (titleBar, 0);
    EXPECT_EQ (window.getWidth(), 340);
    EXPECT_EQ (window.getHeight(), 400 + titleBar);
    EXPECT_EQ (window.getContentComponent(), &panel);
    EXPECT_EQ (panel.getBounds(), R (0, titleBar, 340, 400));
    EXPECT_EQ (window.getBackgroundColour(), juce::Colour (0xff191919));

    EXPECT_FALSE (window.isUsingNativeTitleBar());
    EXPECT_FALSE (window.isResizable());
    EXPECT_FALSE (window.getWantsKeyboardFocus());
    EXPECT_FALSE (window.isBroughtToFrontOnMouseClick());
    EXPECT_NE (window.getCloseButton(), nullptr);
    EXPECT_EQ (window.getMinimiseButton(), nullptr);
    EXPECT_EQ (window.getMaximiseButton(), nullptr);

    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_NE (peer->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
    EXPECT_EQ (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);

    // The window system is told never to activate it (X11: the window manager never gives it
    // input focus, set before it is first mapped; Windows: WS_EX_NOACTIVATE).
    const auto id = windowIdOf (window);
    EXPECT_TRUE (waitFor ([&] { return xtest::noActivateFlagOf (id) == 1; }));

    window.setLanguage (true);
    EXPECT_EQ (window.getName(), "Ayuda");
    window.setLanguage (false);
    EXPECT_EQ (window.getName(), "Help");
}

TEST_F (HelpWindowOnScreen, ThePanelHasItsSizeWhenTheWindowTakesIt)
{
    // The window fits itself to its content as it takes it: content without a size makes JUCE
    // assert (juce_ResizableWindow.cpp) and sizes the window to nothing for a moment.
    struct SizeWhenTaken : juce::ComponentListener
    {
        void componentParentHierarchyChanged (juce::Component& c) override
        {
            if (c.getParentComponent() != nullptr && ! taken)
            {
                taken = true;
                size = c.getBounds().withZeroOrigin();
            }
        }

        bool taken = false;
        R size;
    } listener;

    panel.addComponentListener (&listener);
    HelpWindow window (panel);
    panel.removeComponentListener (&listener);

    ASSERT_TRUE (listener.taken);
    EXPECT_EQ (listener.size, R (0, 0, 340, 400));
}

TEST_F (HelpWindowOnScreen, OpensHidesAndReopensBesideTheEditor)
{
    HostWindow host ({ 700, 200, 400, 500 });
    HelpWindow window (panel);
    panel.setVisible (true);
    const int h = window.getHeight();

    window.showFor (host, PluginWindow::Side::left);
    pump();
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getBounds(), R (700 - 344, 200 + (500 - h) / 2, 340, h));
    EXPECT_TRUE (waitFor ([&] { return xtest::noActivateFlagOf (windowIdOf (window)) == 1; }));

    // The window never becomes active, yet its close button works, and only hides it; the
    // panel stays its content.
    auto* close = window.getCloseButton();
    ASSERT_NE (close, nullptr);
    EXPECT_FALSE (window.isActiveWindow());
    EXPECT_TRUE (close->isEnabled());
    clickAt (window, close->getBounds().toFloat().getCentre());
    EXPECT_TRUE (waitFor ([&] { return ! window.isVisible(); }));
    EXPECT_EQ (window.getContentComponent(), &panel);
    EXPECT_TRUE (window.isOnDesktop());

    // Shown again beside the editor's new place: near the screen's left edge (1920 x 1080, no
    // panels), on the editor's right and no higher than the screen's top.
    host.setBounds (100, 50, 300, 300);
    window.showFor (host, PluginWindow::Side::left);
    pump();
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getBounds(), R (404, 0, 340, h));
    EXPECT_TRUE (waitFor ([&] { return xtest::noActivateFlagOf (windowIdOf (window)) == 1; }));

    window.setVisible (false);
    EXPECT_FALSE (window.isVisible());
}

TEST_F (HelpWindowOnScreen, ClicksIntoTheWindowLeaveKeyboardFocusWithTheHost)
{
    HostWindow host ({ 700, 200, 400, 500 });
    ASSERT_TRUE (waitFor ([&] { return host.isShowing(); }));
    host.grabKeyboardFocus();
    ASSERT_TRUE (waitFor ([&] { return host.hasKeyboardFocus (false); }));

    HelpWindow window (panel);
    panel.setVisible (true);
    window.showFor (host, PluginWindow::Side::left);
    ASSERT_TRUE (waitFor ([&] { return window.isShowing(); }));
    pump (100);
    EXPECT_TRUE (host.hasKeyboardFocus (false));

    const float top = (float) window.getTitleBarHeight();

    // Into the text, onto the "Tooltips" toggle, onto the title bar.
    clickAt (window, { 170.0f, top + 100.0f });
    EXPECT_TRUE (host.hasKeyboardFocus (false));

    const auto toggle = panel.tooltipsToggle.getBounds().toFloat().getCentre();
    clickAt (window, { toggle.x, top + toggle.y });
    EXPECT_TRUE (panel.tooltipsToggle.getToggleState());   // the click did arrive
    EXPECT_TRUE (host.hasKeyboardFocus (false));

    clickAt (window, { 100.0f, top * 0.5f });
    EXPECT_TRUE (host.hasKeyboardFocus (false));
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &host);
}
