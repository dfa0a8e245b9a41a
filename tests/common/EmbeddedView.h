#pragma once

#include "common/MessageLoop.h"
#include "common/OnScreenTest.h"
#include "common/TimerThread.h"
#include "common/TooltipWindows.h"
#include "common/XHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Base of the tests that show an editor as a Linux host does: its view embedded in a window of
// the host's (created through a connection of the test's own, so the framework sees it as a
// foreign window), the host's window holding the keyboard focus, and the user's mouse and keys
// coming through the X server (XTEST). As JUCE's VST3 wrapper does, the view lies in a content
// component that is brought to the front on every click.
class EmbeddedViewTest : public OnScreenTest
{
protected:
    static constexpr int hostX = 240, hostY = 120;

    void SetUp() override
    {
        OnScreenTest::SetUp();
        if (IsSkipped())
            return;

        host = std::make_unique<xhost::HostWindow> (hostX, hostY, 760, 920);
        host->takeFocus();
    }

    void TearDown() override
    {
        if (content.isOnDesktop())
            content.removeFromDesktop();

        if (view != nullptr)
            content.removeChildComponent (view);

        testloop::run (30);
        host.reset();
    }

    // Embeds the view at the top left of the host's window, as a VST3 host's attached() has it
    // done; while the host's window shows, the host keeps the keyboard focus.
    void embed (juce::Component& v)
    {
        view = &v;
        content.setSize (v.getWidth(), v.getHeight());
        content.addAndMakeVisible (v);
        v.setTopLeftPosition (0, 0);
        content.addToDesktop (0, (void*) (juce::pointer_sized_uint) host->id());
        content.setVisible (true);
        ASSERT_TRUE (testloop::run (3000, [&] { return v.isShowing() && xhost::isWithin (windowIdOf (content), host->id()); }));
        testloop::run (100);

        if (hostShown)
            ASSERT_TRUE (hostHasFocus());
    }

    // The host hides its window (before it embeds the view, say), then shows it elsewhere.
    void hideHost()
    {
        host->hide();
        hostShown = false;
    }

    void showHost (juce::Point<int> position)
    {
        host->show (position.x, position.y);
        hostOrigin = position;
        hostShown = true;
    }

    // The host hides its window and, later, shows it again (Ardour only hides a closed plug-in
    // window): hidden, once the framework's window has handed over its last paint (within 3 s),
    // the view's timers wake the framework's timer thread only a few times a second; shown
    // again, at their 16 ms pace.
    void expectFewTimerWakeUpsWhileHidden()
    {
        ASSERT_GE (timerthread::switches(), 0) << "no JUCE timer thread";

        hideHost();
        testloop::run (3500);
        EXPECT_LT (timerthread::wakeUpsPerSecond (2000), timerthread::hiddenWakeUpsAtMost);

        showHost ({ hostX, hostY });
        testloop::run (300);
        EXPECT_GT (timerthread::wakeUpsPerSecond (1000), 60.0);
    }

    // Where a point of a component of the view (its own coordinates) lies on the screen.
    juce::Point<int> onScreen (juce::Component& c, juce::Point<int> local) const
    {
        return hostOrigin + view->getLocalPoint (&c, local);
    }

    juce::Point<int> middleOnScreen (juce::Component& c) const
    {
        return onScreen (c, c.getLocalBounds().getCentre());
    }

    // The user's input, with the framework's message loop run after it. The pointer comes to
    // rest on a point of the screen (from 3 px to its left); hoverAt returns when it came to rest.
    juce::uint32 hoverAt (juce::Point<int> p)
    {
        xhost::movePointer (p.x - 3, p.y);
        testloop::run (20);
        xhost::movePointer (p.x, p.y);
        const auto restedAt = juce::Time::getMillisecondCounter();
        testloop::run (20);
        return restedAt;
    }

    void hover (juce::Component& c)
    {
        hoverAt (middleOnScreen (c));
    }

    using OnScreenTest::clickAt;   // the click a window's peer is handed

    // A click at a point of the screen, or on the middle of a component of the view.
    void clickAt (juce::Point<int> p)
    {
        xhost::click (p.x, p.y);
        testloop::run (100);
    }

    void clickOn (juce::Component& c)
    {
        clickAt (middleOnScreen (c));
    }

    void doubleClickOn (juce::Component& c)
    {
        const auto p = middleOnScreen (c);
        xhost::doubleClick (p.x, p.y);
        testloop::run (100);
    }

    // A knob's value editor as the user works it: a double click opens it, it has the view's
    // keyboard, the text typed goes into it, and the key given (Return, Escape) closes it and
    // gives the keyboard back to the host.
    void typeIntoValueEditor (juce::Component& knob, const char* text, const char* key)
    {
        SCOPED_TRACE (testing::Message() << text << " then " << key);
        doubleClickOn (knob);
        ASSERT_TRUE (testloop::run (2000, [&] { return knob.getNumChildComponents() == 1; }));
        auto* editor = dynamic_cast<juce::TextEditor*> (knob.getChildComponent (0));
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (testloop::run (2000, [&] { return viewHasFocus() && editor->hasKeyboardFocus (false); }));

        xhost::type (text);
        testloop::run (50);
        EXPECT_EQ (editor->getText(), juce::String (text));
        xhost::pressKey (key);

        EXPECT_TRUE (testloop::run (2000, [&] { return knob.getNumChildComponents() == 0 && hostHasFocus(); }));
        testloop::run (500);   // no double click with the next one's first click
    }

    // The keyboard focus as the X server has it.
    bool hostHasFocus() const
    {
        return xhost::focusedWindow() == host->id();
    }

    bool viewHasFocus()
    {
        return content.isOnDesktop() && xhost::isWithin (xhost::focusedWindow(), windowIdOf (content));
    }

    // The tooltip the framework shows in the view now, or null.
    static juce::TooltipWindow* shownTipIn (juce::Component& v)
    {
        for (auto* tip : tooltipWindowsOf (v))
            if (tip->isVisible())
                return tip;

        return nullptr;
    }

    // The wrapper's content component, holding the view.
    struct Content : juce::Component
    {
        Content()
        {
            setOpaque (true);
            setBroughtToFrontOnMouseClick (true);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    std::unique_ptr<xhost::HostWindow> host;
    juce::Point<int> hostOrigin { hostX, hostY };
    bool hostShown = true;
    Content content;
    juce::Component* view = nullptr;
};
