// The windows the editor opens, on a real X server (xvfb-run): the analyser window behind
// "Graphic" and the help window behind "?" with its two toggles.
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
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (rig.find<WXButton> ("graphicButton").getToggleState());
    const auto plugin = rig.editor->getScreenBounds();
    EXPECT_TRUE (testloop::run (2000, [&] { return window->getX() == plugin.getRight() + 4; })) << window->getX();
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
    EXPECT_EQ (window->getBounds(), HelpWindow::placementBeside (plugin, window->getWidth(), window->getHeight(), userAreaAround (*rig.editor)));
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
TEST_F (EditorWindows, NothingIsPaintedWhileTheHostHidesItsWindow)
{
    struct PaintCounter : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics&) override { ++paints; }
    };

    rig.processor->prepareToPlay (48000.0, 512);
    rig.open();

    juce::Component host;
    host.setBounds (600, 100, rig.editor->getWidth(), rig.editor->getHeight());
    host.addToDesktop (0);
    host.setVisible (true);
    rig.editor->setTopLeftPosition (0, 0);
    rig.editor->addToDesktop (0, host.getPeer()->getNativeHandle());
    rig.editor->setVisible (true);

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
    rig.editor->removeFromDesktop();
}
