// The pair editor's help window and tooltips on a real X server (xvfb-run): "?" toggles the
// window beside the editor without taking keyboard focus, the language follows while it is
// hidden, and a tip shows only after the mouse rests 1600 ms.
#include "PairOnScreen.h"

#include <gtest/gtest.h>

using namespace pairtest;

namespace
{
    HelpPanel* panelOf (HelpWindow& w)
    {
        return dynamic_cast<HelpPanel*> (w.getContentComponent());
    }

    class PairHelpOnScreen : public PairOnScreenTest
    {
    protected:
        // A click on the middle of a child of the editor, or the mouse moving onto it.
        void clickOn (TestPairEditor& e, juce::Component& child)
        {
            clickAt (e, middleOf (e, child));
            testloop::run (30);
        }

        void moveMouseOnto (TestPairEditor& e, juce::Component& child)
        {
            moveTo (e, middleOf (e, child));
        }

        static juce::Point<float> middleOf (TestPairEditor& e, juce::Component& child)
        {
            return e.getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
        }
    };
}

TEST_F (PairHelpOnScreen, QuestionMarkTogglesTheWindowBesideTheEditorWithoutTakingFocus)
{
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::lumora);
    putOnScreen (e, { 700, 200 });
    EXPECT_EQ (findOnDesktop<HelpWindow>(), nullptr);   // created on the first click

    clickOn (e, e.helpButton);
    auto* window = findOnDesktop<HelpWindow>();
    ASSERT_NE (window, nullptr);
    auto* panel = panelOf (*window);
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Help");
    EXPECT_EQ (window->getWidth(), 340);
    EXPECT_EQ (panel->getBounds().getWidth(), 340);
    EXPECT_EQ (panel->getBounds().getHeight(), 400);
    EXPECT_EQ (window->getBounds(), PluginWindow::placementBeside (e.getScreenBounds(), 340, window->getHeight(), userAreaAround (e), PluginWindow::Side::left));
    EXPECT_EQ (panel->textView.getText(), PairTexts::helpText (PairPlugin::lumora, false));
    EXPECT_FALSE (panel->tooltipsToggle.getToggleState());

    // Showing the window leaves the keyboard focus with the plug-in's window, which it belongs
    // to while it shows.
    testloop::run (200);
    EXPECT_TRUE (keepsFocus (e));
    EXPECT_FALSE (window->getPeer()->isFocused());
    EXPECT_EQ (xtest::transientParentOf (windowIdOf (*window)), windowIdOf (e));

    // Second click hides it; the third shows it again beside the editor's new place, with the
    // toggles as they stand now.
    clickOn (e, e.helpButton);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (findOnDesktop<HelpWindow>(), window);
    EXPECT_EQ (xtest::transientParentOf (windowIdOf (*window)), 0u);

    e.setTopLeftPosition (400, 120);
    testloop::run (2000, [&] { return e.getScreenPosition() == juce::Point<int> (400, 120); });
    e.setTooltipsEnabled (true);
    clickOn (e, e.helpButton);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getBounds(), PluginWindow::placementBeside (e.getScreenBounds(), 340, window->getHeight(), userAreaAround (e), PluginWindow::Side::left));
    EXPECT_TRUE (panel->tooltipsToggle.getToggleState());
    testloop::run (200);
    EXPECT_TRUE (keepsFocus (e));
    EXPECT_FALSE (window->getPeer()->isFocused());

    // The panel's toggles drive the editor.
    panel->tooltipsToggle.triggerClick();
    testloop::run (2000, [&] { return ! p.tooltipsOn.load(); });
    EXPECT_FALSE (p.tooltipsOn.load());
    EXPECT_EQ (tooltipWindowsOf (e).size(), 0u);
    panel->languageToggle.triggerClick();
    testloop::run (2000, [&] { return p.isSpanish.load(); });
    EXPECT_TRUE (p.isSpanish.load());
    EXPECT_EQ (window->getName(), "Ayuda");
    EXPECT_EQ (e.compensationCaptionLabel.getText(), "Compensacion:");

    e.removeFromDesktop();
}

TEST_F (PairHelpOnScreen, LanguageSwitchedWhileHiddenShowsNextTime)
{
    TestPairProcessor p;
    juce::Component::SafePointer<HelpWindow> window;
    {
        TestPairEditor e (p, PairPlugin::tessik);
        putOnScreen (e, { 600, 300 });

        clickOn (e, e.helpButton);
        window = findOnDesktop<HelpWindow>();
        ASSERT_NE (window, nullptr);
        clickOn (e, e.helpButton);
        ASSERT_FALSE (window->isVisible());

        e.setLanguage (true);
        EXPECT_EQ (window->getName(), "Ayuda");
        clickOn (e, e.helpButton);
        EXPECT_TRUE (window->isVisible());
        EXPECT_EQ (window->getName(), "Ayuda");
        EXPECT_EQ (panelOf (*window)->textView.getText(), PairTexts::helpText (PairPlugin::tessik, true));
        EXPECT_TRUE (panelOf (*window)->languageToggle.getToggleState());

        // Destroyed while the help window shows and tooltips are on.
        e.setTooltipsEnabled (true);
    }
    EXPECT_EQ (window.getComponent(), nullptr);
}

TEST_F (PairHelpOnScreen, ATipShowsOnlyAfterTheMouseRests1600Ms)
{
    TestPairProcessor p;
    p.tooltipsOn = true;
    TestPairEditor e (p, PairPlugin::lumora);
    putOnScreen (e, { 300, 200 });
    auto* tip = tooltipWindowOf (e);
    ASSERT_NE (tip, nullptr);

    // Rest the mouse on the title zone (it has a tip) and wait for the tip. The framework takes
    // the mouse's position from the real pointer: it rests in a corner away from every window of
    // the test, and the tip's delay is measured from the test's own move onto the zone.
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    e.titleZone.setTooltip ("Title tip");
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    moveMouseOnto (e, e.titleZone);
    ASSERT_EQ (mouse.getComponentUnderMouse(), &e.titleZone);
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (tip->isVisible());

    ASSERT_TRUE (testloop::run (5000, [&] { return tip->isVisible(); }));
    const auto waited = juce::Time::getMillisecondCounter() - start;
    EXPECT_GE (waited, 1500u);
    EXPECT_LE (waited, 3000u);

    // Over "Link ID" the mouse finds the link zone, whose tip it is.
    moveMouseOnto (e, e.linkIdLabel);
    EXPECT_EQ (mouse.getComponentUnderMouse(), &e.linkZone);
    EXPECT_EQ (e.linkZone.getTooltip(), "Connect plugins with the same ID");

    e.removeFromDesktop();
}
