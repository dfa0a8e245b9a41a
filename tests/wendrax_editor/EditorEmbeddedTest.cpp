// Wendrax's editor as a Linux host shows it (X11): the view embedded in a window of the host's
// that holds the keyboard focus, with real pointer and key events. Tips show without the focus,
// clicks leave the keyboard with the host, and the value editor borrows it while it is open.
// Hidden by the host, it costs the host's loop a few wake-ups a second.
#include "EditorTestSupport.h"
#include "common/EmbeddedView.h"

using namespace edtest;

namespace
{
    class EmbeddedEditor : public EmbeddedViewTest
    {
    protected:
        void open()
        {
            rig.open();
            embed (*rig.editor);
        }

        EditorRig rig;
    };
}

TEST_F (EmbeddedEditor, TipsShowAfterTheirDelayWhileTheHostKeepsTheKeyboard)
{
    rig.processor->tooltipsEnabled = true;
    open();

    // Timed from before the pointer comes to rest: a slow run then measures a longer wait, never
    // a shorter one than the tip's delay.
    auto& knob = rig.find<KestrovanKnob> ("delayKnobL");
    const auto start = juce::Time::getMillisecondCounter();
    hover (knob);
    ASSERT_TRUE (testloop::run (5000, [&] { return shownTipIn (*rig.editor) != nullptr; }));
    const auto waited = juce::Time::getMillisecondCounter() - start;

    EXPECT_GE (waited, 400u);
    EXPECT_LE (waited, 2000u);
    EXPECT_TRUE (hostHasFocus());
}

TEST_F (EmbeddedEditor, TheAnalysersTipsShowWhileTheHostKeepsTheKeyboard)
{
    rig.processor->analyserCfgOpen = true;   // its settings column, with "Snap" and "On Top"
    open();
    clickOn (rig.find<WXButton> ("graphicButton"));
    auto* analyser = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (analyser, nullptr);
    ASSERT_TRUE (testloop::run (3000, [&] { return analyser->isShowing(); }));
    testloop::run (200);

    juce::Button* snap = nullptr;
    for (auto* c : analyser->getContentComponent()->getChildren())
        for (auto* b : c->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (b); button != nullptr && button->getButtonText() == "Snap")
                snap = button;
    ASSERT_NE (snap, nullptr);

    const auto start = hoverAt (snap->getScreenBounds().getCentre());

    juce::TooltipWindow* tip = nullptr;
    ASSERT_TRUE (testloop::run (5000, [&] { tip = shownTipIn (*analyser); return tip != nullptr; }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 300u);
    EXPECT_TRUE (hostHasFocus());
}

TEST_F (EmbeddedEditor, ClicksOnControlsAndIntoTheHelpWindowLeaveTheKeyboardWithTheHost)
{
    open();

    for (const char* id : { "delayKnobL", "monoButton", "meterL", "slotButtonB", "slotButtonA", "monoButton" })
    {
        clickOn (rig.find (id));
        EXPECT_TRUE (hostHasFocus()) << id;
    }
    EXPECT_TRUE (rig.raw ("mono") < 0.5f);   // the clicks arrived: mono on, then off again

    // The help window, and clicks into it.
    clickOn (rig.find ("helpButton"));
    auto* help = findOnDesktop<HelpWindow>();
    ASSERT_NE (help, nullptr);
    ASSERT_TRUE (testloop::run (3000, [&] { return help->isShowing(); }));
    testloop::run (100);
    EXPECT_TRUE (hostHasFocus());

    const auto top = help->getScreenPosition();
    for (auto p : { juce::Point<int> (170, 120), juce::Point<int> (100, 8) })
    {
        clickAt (top + p);
        EXPECT_TRUE (hostHasFocus()) << p.toString();
    }
}

TEST_F (EmbeddedEditor, TheValueEditorBorrowsTheKeyboardAndGivesItBack)
{
    open();
    auto& knob = rig.find<KestrovanKnob> ("delayKnobL");

    const struct { const char* text; const char* key; double expected; } cases[] = {
        { "12.5", "Return", 12.5 },
        { "33",   "Escape", 12.5 },   // cancelled: the value stays
        { "7.25", "Return", 7.25 },
    };

    for (const auto& c : cases)
    {
        typeIntoValueEditor (knob, c.text, c.key);
        EXPECT_DOUBLE_EQ (knob.getValue(), c.expected) << c.text;
    }
}

TEST_F (EmbeddedEditor, AValueEditorOpenedWhileAnotherIsOpenTakesOverTheKeyboard)
{
    open();
    auto& first = rig.find<KestrovanKnob> ("delayKnobL");
    auto& second = rig.find<KestrovanKnob> ("delayKnobR");

    doubleClickOn (first);
    ASSERT_TRUE (testloop::run (2000, [&] { return first.getNumChildComponents() == 1 && viewHasFocus(); }));
    xhost::type ("20");
    testloop::run (500);

    // The first commits as it loses the keyboard to the second; the keyboard stays with the
    // view until the second closes too.
    doubleClickOn (second);
    ASSERT_TRUE (testloop::run (2000, [&] { return first.getNumChildComponents() == 0 && second.getNumChildComponents() == 1; }));
    EXPECT_DOUBLE_EQ (first.getValue(), 20.0);
    testloop::run (200);
    EXPECT_TRUE (viewHasFocus());
    EXPECT_TRUE (second.getChildComponent (0)->hasKeyboardFocus (false));

    xhost::type ("30");
    xhost::pressKey ("Return");
    EXPECT_TRUE (testloop::run (2000, [&] { return second.getNumChildComponents() == 0 && hostHasFocus(); }));
    EXPECT_DOUBLE_EQ (second.getValue(), 30.0);
}

// Hidden by its host, the editor, its meters and the analyser window it keeps closed tick only a
// few times a second.
TEST_F (EmbeddedEditor, HiddenByItsHostItsTimersTickAFewTimesASecondAndShownAgainAtFullPace)
{
    open();
    clickOn (rig.find<WXButton> ("graphicButton"));
    clickOn (rig.find<WXButton> ("graphicButton"));
    ASSERT_NE (findOnDesktop<AnalyserWindow>(), nullptr);

    expectFewTimerWakeUpsWhileHidden();
}
