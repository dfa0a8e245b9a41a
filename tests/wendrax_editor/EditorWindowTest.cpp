// The windows the editor opens, on a real X server (xvfb-run): the analyser window behind
// "Graphic" and the help window behind "?" with its two toggles, where they go and which window
// they belong to, and the analyser following its editor off and back onto the screen.
#include "EditorTestSupport.h"
#include "common/OnScreenTest.h"

#include <cmath>

using namespace edtest;

namespace
{
    using R = juce::Rectangle<int>;

    class EditorWindows : public OnScreenTest
    {
    protected:
        // The editor as the host shows it: a window of its own on the desktop.
        void openOnDesktop (juce::Point<int> position = { 600, 100 })
        {
            rig.open();
            rig.editor->setTopLeftPosition (position);
            rig.editor->addToDesktop (0);
            rig.editor->setVisible (true);
            testloop::run (30);
        }

        void clickGraphic()
        {
            click (rig.find<WXButton> ("graphicButton"));
            testloop::run (30);
        }

        EditorRig rig;
    };

    // A host's plug-in window, made by the framework here: the editor's window lives inside it,
    // as a host embeds a view, and the host hides it rather than closing it.
    class EditorInHostWindow : public EditorWindows
    {
    protected:
        void TearDown() override
        {
            if (rig.editor != nullptr && rig.editor->isOnDesktop())
                rig.editor->removeFromDesktop();
        }

        void embed()
        {
            host.setBounds (hostPosition.x, hostPosition.y, rig.editor->getWidth(), rig.editor->getHeight());
            host.addToDesktop (0);
            rig.editor->setTopLeftPosition (0, 0);
            rig.editor->addToDesktop (0, host.getPeer()->getNativeHandle());
            rig.editor->setVisible (true);
        }

        // Under Wine the editor's window inside an unmanaged window of the framework's moves
        // once more, some time after it was put there: the tests go by where it settles.
        void openEmbedded()
        {
            rig.open();
            embed();

            auto last = xtest::shownWindow (windowIdOf (*rig.editor));
            for (int stillFor = 0, waited = 0; stillFor < 200 && waited < 3000; waited += 50)
            {
                testloop::run (50);
                const auto now = xtest::shownWindow (windowIdOf (*rig.editor));
                stillFor = (now.shown == last.shown && now.x == last.x && now.y == last.y) ? stillFor + 50 : 0;
                last = now;
            }
        }

        void showHost (juce::Point<int> position)
        {
            hostPosition = position;
            host.setTopLeftPosition (position);
            host.setVisible (true);
        }

        // Beside the plug-in window, where the window system shows it.
        juce::Rectangle<int> placeBeside (const juce::Component& window, PluginWindow::Side side) const
        {
            const auto shown = xtest::shownWindow (windowIdOf (*rig.editor));
            const juce::Rectangle<int> plugin (shown.x, shown.y, rig.editor->getWidth(), rig.editor->getHeight());
            return PluginWindow::placementBeside (plugin, window.getWidth(), window.getHeight(),
                                                  juce::Desktop::getInstance().getDisplays().getDisplayForRect (plugin)->userArea, side);
        }

        static bool shownAt (const juce::Component& window, juce::Point<int> position)
        {
            const auto shown = xtest::shownWindow (windowIdOf (const_cast<juce::Component&> (window)));
            return shown.shown && juce::Point<int> (shown.x, shown.y) == position;
        }

        static bool notShown (const juce::Component& window)
        {
            return ! window.isVisible() && ! xtest::shownWindow (windowIdOf (const_cast<juce::Component&> (window))).shown;
        }

        juce::Component host;
        juce::Point<int> hostPosition { 600, 100 };
    };
}

TEST_F (EditorWindows, GraphicOpensTheAnalyserBesideThePluginWindowAndItsCloseButtonUnlightsIt)
{
    openOnDesktop();
    auto& graphic = rig.find<WXButton> ("graphicButton");
    EXPECT_EQ (findOnDesktop<AnalyserWindow>(), nullptr);

    clickGraphic();
    auto* window = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (graphic.getToggleState());

    // Snapped: 4 px to the right of the plug-in window, centred on it vertically.
    ASSERT_TRUE (window->isSnappedToPlugin());
    const auto plugin = rig.editor->getScreenBounds();
    EXPECT_EQ (window->getX(), plugin.getRight() + 4);
    EXPECT_EQ (window->getY(), plugin.getY() + (plugin.getHeight() - window->getHeight()) / 2);

    rig.tick();
    EXPECT_TRUE (rig.processor->analyserOpen.load());

    // Its close button hides it and unlights "Graphic"; the window itself stays.
    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    EXPECT_FALSE (graphic.getToggleState());
    rig.tick();
    EXPECT_FALSE (rig.processor->analyserOpen.load());

    // "Graphic" again shows the same window, placed again next to the moved plug-in window.
    rig.editor->setTopLeftPosition (200, 150);
    clickGraphic();
    EXPECT_EQ (findOnDesktop<AnalyserWindow>(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getX(), rig.editor->getScreenBounds().getRight() + 4);

    // And off hides it without deleting it.
    clickGraphic();
    EXPECT_EQ (findOnDesktop<AnalyserWindow>(), window);
    EXPECT_FALSE (window->isVisible());
}

TEST_F (EditorWindows, TheAnalyserStaysWithinTheDisplaysUserAreaOnTheLeftWhenTheRightHasNoRoom)
{
    // The plug-in window in the middle of the screen, near its right edge, near its bottom right
    // corner; the analyser with its settings column closed (600 wide) and open (790 wide).
    const struct { juce::Point<int> plugin; bool column; bool onTheLeft; } cases[] = {
        { { 600, 100 }, false, false },
        { { 1450, 80 }, false, true },
        { { 1200, 80 }, true, true },
        { { 600, 150 }, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.plugin.toString() + (c.column ? ", column open" : ""));
        rig.processor->analyserOpen = false;
        rig.processor->analyserCfgOpen = c.column;
        openOnDesktop (c.plugin);
        clickGraphic();
        auto* window = findOnDesktop<AnalyserWindow>();
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (window->isVisible());

        const auto plugin = rig.editor->getScreenBounds();
        const auto area = userAreaAround (*rig.editor);
        EXPECT_EQ (window->getBounds(), PluginWindow::placementBeside (plugin, window->getWidth(), window->getHeight(),
                                                                      area, PluginWindow::Side::right));
        EXPECT_TRUE (area.contains (window->getBounds())) << window->getBounds().toString();
        EXPECT_EQ (window->getRight() <= plugin.getX(), c.onTheLeft) << window->getBounds().toString();
        EXPECT_EQ (window->getX() >= plugin.getRight(), ! c.onTheLeft) << window->getBounds().toString();
        rig.close();
    }
}

TEST_F (EditorWindows, TheAnalyserReopensWithTheNextEditorAsTheUserLeftIt)
{
    openOnDesktop();
    clickGraphic();
    rig.close();
    EXPECT_TRUE (rig.processor->analyserOpen.load());
    EXPECT_EQ (findOnDesktop<AnalyserWindow>(), nullptr);

    // The next editor elsewhere: built first, then shown, as a host does. Once it is on
    // screen the window stands beside it, not where the editor was before it had a place.
    openOnDesktop ({ 300, 60 });
    auto* window = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (rig.find<WXButton> ("graphicButton").getToggleState());
    const auto plugin = rig.editor->getScreenBounds();
    EXPECT_TRUE (testloop::run (2000, [&] { return window->isVisible() && window->getX() == plugin.getRight() + 4; })) << window->getX();
    EXPECT_EQ (window->getY(), plugin.getY() + (plugin.getHeight() - window->getHeight()) / 2);

    // Closed while the window exists but is hidden: not reopened.
    clickGraphic();
    rig.close();
    EXPECT_FALSE (rig.processor->analyserOpen.load());
    openOnDesktop();
    EXPECT_EQ (findOnDesktop<AnalyserWindow>(), nullptr);
}

TEST_F (EditorWindows, TheAnalyserFollowsTheEditorsLanguage)
{
    const auto english = juce::String::fromUTF8 (u8"Analyser — Wendrax");
    const auto spanish = juce::String::fromUTF8 (u8"Analizador — Wendrax");

    // Opened while the editor speaks Spanish: Spanish from the start.
    rig.processor->languageSpanish = true;
    openOnDesktop();
    clickGraphic();
    auto* window = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), spanish);

    // Switched on the help panel while the window is open: the window follows at once.
    press (rig.find<juce::TextButton> ("helpButton"));
    auto* help = findOnDesktop<HelpWindow>();
    ASSERT_NE (help, nullptr);
    auto& panel = *dynamic_cast<HelpPanel*> (help->getContentComponent());
    panel.languageToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (window->getName(), english);

    panel.languageToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (window->getName(), spanish);
}

TEST_F (EditorWindows, ALoadedStateOpensOrClosesTheAnalyserWithoutBeingOverwritten)
{
    juce::MemoryBlock withAnalyser, without;
    {
        EditorRig source;
        without = source.saveState();
        source.processor->analyserOpen = true;
        withAnalyser = source.saveState();
    }

    openOnDesktop();
    rig.tick();
    rig.loadState (withAnalyser);
    rig.tick (3);

    auto* window = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (rig.find<WXButton> ("graphicButton").getToggleState());
    EXPECT_TRUE (rig.processor->analyserOpen.load());

    rig.loadState (without);
    rig.tick (3);
    EXPECT_FALSE (window->isVisible());
    EXPECT_FALSE (rig.find<WXButton> ("graphicButton").getToggleState());
    EXPECT_FALSE (rig.processor->analyserOpen.load());
}

//==============================================================================
TEST_F (EditorWindows, HelpButtonShowsAndHidesTheHelpWindowBesideThePluginWindow)
{
    openOnDesktop();
    auto& help = rig.find<juce::TextButton> ("helpButton");

    press (help);
    auto* window = findOnDesktop<HelpWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    const auto plugin = rig.editor->getScreenBounds();
    EXPECT_EQ (window->getBounds(), PluginWindow::placementBeside (plugin, window->getWidth(), window->getHeight(), userAreaAround (*rig.editor), PluginWindow::Side::left));
    EXPECT_EQ (window->getName(), "Help");

    press (help);
    EXPECT_FALSE (window->isVisible());

    // Tooltips switched on meanwhile: the third press shows the panel with "Tooltips" ticked.
    rig.editor->setTooltipsEnabled (true);
    press (help);
    EXPECT_EQ (findOnDesktop<HelpWindow>(), window);
    EXPECT_TRUE (window->isVisible());
    auto* panel = dynamic_cast<HelpPanel*> (window->getContentComponent());
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->tooltipsToggle.getToggleState());

    // The editor closes with the help window open: the window goes, the panel was the editor's.
    rig.close();
    EXPECT_EQ (findOnDesktop<HelpWindow>(), nullptr);
}

TEST_F (EditorWindows, HelpPanelTogglesSwitchTheEditorAndAreRemembered)
{
    openOnDesktop();
    press (rig.find<juce::TextButton> ("helpButton"));
    auto* window = findOnDesktop<HelpWindow>();
    ASSERT_NE (window, nullptr);
    auto& panel = *dynamic_cast<HelpPanel*> (window->getContentComponent());

    panel.languageToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (rig.processor->languageSpanish.load());
    EXPECT_EQ (rig.find<KestrovanKnob> ("widthKnob").getTitle(), "Ancho");
    EXPECT_EQ (window->getName(), "Ayuda");
    EXPECT_EQ (panel.textView.getText(), panel.getHelpText (true));

    panel.tooltipsToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (rig.processor->tooltipsEnabled.load());
    EXPECT_EQ (tooltipWindowsOf (*rig.editor).size(), 1u);

    // Reopened with both saved: Spanish, tooltips on, and the caption of a Spanish start.
    rig.close();
    openOnDesktop();
    press (rig.find<juce::TextButton> ("helpButton"));
    window = findOnDesktop<HelpWindow>();
    ASSERT_NE (window, nullptr);
    auto& reopened = *dynamic_cast<HelpPanel*> (window->getContentComponent());
    EXPECT_EQ (reopened.tooltipsToggle.getButtonText(), "Mostrar Tooltips");
    EXPECT_TRUE (reopened.tooltipsToggle.getToggleState());
    EXPECT_TRUE (reopened.languageToggle.getToggleState());
    EXPECT_EQ (window->getName(), "Ayuda");

    // Any click on "Espanol" gives the caption back.
    reopened.languageToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (reopened.tooltipsToggle.getButtonText(), "Tooltips");
    EXPECT_FALSE (rig.processor->languageSpanish.load());
    EXPECT_EQ (rig.find<KestrovanKnob> ("widthKnob").getTitle(), "Width");
}

// The editor in a host's window, as Linux hosts embed it: its own native window inside the
// host's. A host that hides a closed plug-in window (Ardour) leaves the editor alive and, as far
// as the framework knows, showing; it must paint nothing then, and its timer slows to a few ticks
// a second. Paints are counted by a see-through child of the tests' own over the whole editor,
// which every paint of the editor reaches.
TEST_F (EditorInHostWindow, NothingIsPaintedWhileTheHostHidesItsWindow)
{
    struct PaintCounter : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics&) override { ++paints; }
    };

    rig.processor->prepareToPlay (48000.0, 512);
    showHost (hostPosition);
    rig.open();
    embed();

    PaintCounter counter;
    counter.setInterceptsMouseClicks (false, false);
    counter.setBounds (rig.editor->getLocalBounds());
    rig.editor->addAndMakeVisible (counter);

    // A level that keeps moving, so that the meters move on every tick.
    double phase = 0.0;
    int blocks = 0;
    const auto playBlock = [&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        const float gain = juce::Decibels::decibelsToGain (-40.0f + 4.0f * (float) (blocks++ % 10));
        for (int i = 0; i < 512; ++i, phase += 0.13)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, gain * (float) std::sin (phase));
        rig.processor->processBlock (buffer, midi);
    };
    const auto playWhile = [&] (int ms) { testloop::run (ms, [&] { playBlock(); return false; }); };

    testloop::run (1000, [&] { return counter.paints > 0; });
    EXPECT_GT (counter.paints, 0) << "shown";

    host.setVisible (false);
    playWhile (100);   // what was asked before the window went
    counter.paints = 0;
    playWhile (300);   // some 18 ticks
    EXPECT_EQ (counter.paints, 0) << "hidden";

    // Meanwhile the editor's timer has slowed to a few ticks a second.
    const auto interval = [&] { return rig.editor->getTimerInterval(); };
    EXPECT_TRUE (testloop::run (1000, [&] { playBlock(); return interval() == OnScreenPace::hiddenMs; })) << interval();

    // Shown again while the audio plays on: the timer is back at 16 ms, and the moving meters
    // are painted again. Under Wine a child window of an unmanaged window that was hidden and
    // shown again gets no paint message at all (also when the editor asks for every repaint),
    // so that part is shown on Linux; the timer finds the window shown on its next slowed tick.
    host.setVisible (true);
    EXPECT_TRUE (testloop::run (1000, [&] { playBlock(); return interval() == OnScreenPace::stepMs; })) << interval();
   #if ! JUCE_WINDOWS
    testloop::run (1000, [&] { playBlock(); return counter.paints > 0; });
    EXPECT_GT (counter.paints, 0) << "shown again";
   #endif

    rig.editor->removeChildComponent (&counter);
}

//==============================================================================
TEST_F (EditorInHostWindow, TheAnalyserLeavesTheScreenWithItsEditorAndComesBackBesideIt)
{
    showHost (hostPosition);
    openEmbedded();
    auto& graphic = rig.find<WXButton> ("graphicButton");
    clickGraphic();
    auto* window = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (testloop::run (2000, [&] { return shownAt (*window, placeBeside (*window, PluginWindow::Side::right).getPosition()); }));

    // The host hides its window (the editor lives on): the analyser goes too, and stays open.
    host.setVisible (false);
    EXPECT_TRUE (testloop::run (2000, [&] { return notShown (*window); }));
    rig.tick();
    EXPECT_TRUE (rig.processor->analyserOpen.load());
    EXPECT_TRUE (graphic.getToggleState());

    // Shown again elsewhere: the analyser comes back beside it.
    showHost ({ 300, 60 });
    EXPECT_TRUE (testloop::run (2000, [&] { return shownAt (*window, placeBeside (*window, PluginWindow::Side::right).getPosition()); }))
        << window->getBounds().toString();

    // Closed by the host while hidden: saved open, and the next editor shows it only once the
    // host shows its window.
    host.setVisible (false);
    EXPECT_TRUE (testloop::run (2000, [&] { return notShown (*window); }));
    rig.editor->removeFromDesktop();
    rig.close();
    EXPECT_TRUE (rig.processor->analyserOpen.load());

    openEmbedded();
    window = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (window, nullptr);
    testloop::run (500);
    EXPECT_TRUE (notShown (*window));
    rig.tick();
    EXPECT_TRUE (rig.processor->analyserOpen.load());

    showHost ({ 700, 120 });
    EXPECT_TRUE (testloop::run (2000, [&] { return shownAt (*window, placeBeside (*window, PluginWindow::Side::right).getPosition()); }))
        << window->getBounds().toString();

    // Closed by the user: it stays away when the host's window comes and goes.
    window->closeButtonPressed();
    host.setVisible (false);
    testloop::run (300);
    showHost ({ 700, 120 });
    testloop::run (500);
    EXPECT_TRUE (notShown (*window));
    rig.tick();
    EXPECT_FALSE (rig.processor->analyserOpen.load());
}

TEST_F (EditorInHostWindow, HelpAndAnalyserBelongToThePluginWindowWhileTheyShow)
{
    showHost (hostPosition);
    openEmbedded();
    ASSERT_TRUE (testloop::run (2000, [&] { return rig.editor->isShowing(); }));

    press (rig.find<juce::TextButton> ("helpButton"));
    clickGraphic();
    auto* help = findOnDesktop<HelpWindow>();
    auto* analyser = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (help, nullptr);
    ASSERT_NE (analyser, nullptr);
    ASSERT_TRUE (help->isVisible());
    ASSERT_TRUE (analyser->isVisible());

    // The host's window, not the editor's own window inside it.
    const auto plugin = windowIdOf (host);
    EXPECT_EQ (xtest::transientParentOf (windowIdOf (*help)), plugin);
    EXPECT_EQ (xtest::transientParentOf (windowIdOf (*analyser)), plugin);

    // "On Top" switched both ways (on Linux the framework makes the analyser a new native window
    // for each): it still belongs to the plug-in window.
    juce::Button* onTop = nullptr;
    for (auto* c : analyser->getContentComponent()->getChildren())
        for (auto* b : c->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (b); button != nullptr && button->getButtonText() == "On Top")
                onTop = button;
    ASSERT_NE (onTop, nullptr);

    for (const bool expected : { false, true })
    {
        press (*onTop);
        ASSERT_EQ (analyser->isAlwaysOnTop(), expected);
        EXPECT_EQ (xtest::transientParentOf (windowIdOf (*analyser)), plugin) << (expected ? "on top" : "not on top");
    }

    // Hidden, they belong to no window.
    press (rig.find<juce::TextButton> ("helpButton"));
    clickGraphic();
    EXPECT_EQ (xtest::transientParentOf (windowIdOf (*help)), 0u);
    EXPECT_EQ (xtest::transientParentOf (windowIdOf (*analyser)), 0u);
}
