// The pair's editor frame as a Linux host shows it (X11): the view embedded in a window of the
// host's that holds the keyboard focus, with real pointer and key events. Tips show without the
// focus, clicks leave the keyboard with the host, and text entry (the knob's value editor, the
// Link ID list) borrows it while it is open. Hidden by the host, it costs the host's loop a few
// wake-ups a second.
#include "PairEditorTestSupport.h"
#include "common/EmbeddedView.h"

using namespace pairtest;

namespace
{
    class PairEmbedded : public EmbeddedViewTest
    {
    protected:
        void open()
        {
            editor = std::make_unique<TestPairEditor> (processor, PairPlugin::lumora);
            embed (*editor);
        }

        void TearDown() override
        {
            EmbeddedViewTest::TearDown();
            editor.reset();
        }

        TestPairProcessor processor;
        std::unique_ptr<TestPairEditor> editor;
    };
}

TEST_F (PairEmbedded, TipsShowAfter1600MsWhileTheHostKeepsTheKeyboard)
{
    processor.tooltipsOn = true;
    open();

    const auto start = juce::Time::getMillisecondCounter();   // before the pointer comes to rest
    hover (editor->knob);
    ASSERT_TRUE (testloop::run (6000, [&] { return shownTipIn (*editor) != nullptr; }));
    const auto waited = juce::Time::getMillisecondCounter() - start;

    EXPECT_GE (waited, 1500u);
    EXPECT_LE (waited, 3200u);
    EXPECT_TRUE (hostHasFocus());
}

TEST_F (PairEmbedded, ClicksOnControlsLeaveTheKeyboardWithTheHost)
{
    open();

    const std::pair<juce::Component*, const char*> targets[] = {
        { &editor->knob, "knob" }, { &editor->meter, "meter" }, { &editor->bypassButton, "bypass" },
        { &editor->bypassButton, "bypass again" }, { &editor->gainValueLabel, "read-out" },
        { &editor->titleZone, "title zone" }, { &editor->linkZone, "link zone" }, { editor.get(), "background" },
    };

    for (auto [c, name] : targets)
    {
        clickOn (*c);
        EXPECT_TRUE (hostHasFocus()) << name;
    }
    EXPECT_FALSE (editor->bypassButton.getToggleState());   // the clicks arrived: on, then off

    // Return now goes to the host, not to a control of the editor.
    xhost::pressKey ("Return");
    testloop::run (200);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());   // no menu was open
}

TEST_F (PairEmbedded, TheValueEditorBorrowsTheKeyboardAndGivesItBack)
{
    open();
    auto& knob = editor->knob;

    const struct { const char* text; const char* key; double expected; } cases[] = {
        { "12.5", "Return", 12.5 },
        { "-3",   "Escape", 12.5 },   // cancelled: the value stays
        { "-6.25", "Return", -6.25 },
    };

    for (const auto& c : cases)
    {
        // As in a host: a click on the knob, the user back in the host's window, then the
        // double click that opens the value editor.
        clickOn (knob);
        testloop::run (500);
        host->takeFocus();
        testloop::run (100);

        typeIntoValueEditor (knob, c.text, c.key);
        EXPECT_DOUBLE_EQ (knob.getValue(), c.expected) << c.text;
    }
}

TEST_F (PairEmbedded, TheLinkIdListBorrowsTheKeyboardAndGivesItBack)
{
    open();
    auto& box = editor->linkIdBox;
    ASSERT_EQ (box.getSelectedId(), 1);

    const struct { const char* keys[3]; int expected; } cases[] = {
        { { "Down", "Down", "Return" }, 3 },   // the list opens on the selected item
        { { "Up", "Escape", nullptr }, 3 },    // dismissed: the choice stays
    };

    for (const auto& c : cases)
    {
        clickOn (box);
        // The view has the keyboard while the list is open (the list's own window never takes
        // it: when that window goes, a window manager would hand the keyboard to some other
        // window of the host's).
        ASSERT_TRUE (testloop::run (2000, [&] { return box.isPopupActive() && viewHasFocus(); }));
        testloop::run (300);   // still open, and the view's, once the list has checked where the keyboard is
        EXPECT_TRUE (box.isPopupActive() && viewHasFocus());

        for (auto* key : c.keys)
            if (key != nullptr)
                xhost::pressKey (key);

        EXPECT_TRUE (testloop::run (2000, [&] { return ! box.isPopupActive() && hostHasFocus(); }));
        EXPECT_EQ (box.getSelectedId(), c.expected);
        testloop::run (300);
    }
}

// Hidden by its host, the editor and its meter tick only a few times a second.
TEST_F (PairEmbedded, HiddenByItsHostItsTimersTickAFewTimesASecondAndShownAgainAtFullPace)
{
    open();
    expectFewTimerWakeUpsWhileHidden();
}
