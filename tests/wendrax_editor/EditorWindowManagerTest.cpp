// Wendrax's editor embedded in a host's window under a window manager (X11; openbox is started
// for each case): a saved-open analyser waits for the host to show its window, and goes beside
// the plug-in window where the window manager really put it.
#include "EditorTestSupport.h"
#include "common/EmbeddedView.h"

using namespace edtest;

namespace
{
    class EditorUnderWindowManager : public EmbeddedViewTest
    {
    protected:
        void SetUp() override
        {
            OnScreenTest::SetUp();
            if (IsSkipped())
                return;

            windowManager = std::make_unique<xhost::WindowManager>();
            ASSERT_TRUE (windowManager->running()) << "openbox did not take over the display";
            EmbeddedViewTest::SetUp();
        }

        void TearDown() override
        {
            EmbeddedViewTest::TearDown();
            windowManager.reset();
        }

        // The plug-in window as the X server shows it: where the window manager put the host's
        // window, and the editor's size.
        juce::Rectangle<int> pluginOnScreen()
        {
            const auto shown = xtest::shownWindow (windowIdOf (content));
            return { shown.x, shown.y, rig.editor->getWidth(), rig.editor->getHeight() };
        }

        juce::Point<int> besidePlugin (juce::Component& window, PluginWindow::Side side)
        {
            const auto plugin = pluginOnScreen();
            const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (plugin)->userArea;
            return PluginWindow::placementBeside (plugin, window.getWidth(), window.getHeight(), area, side).getPosition();
        }

        static bool shownAt (juce::Component& window, juce::Point<int> position)
        {
            const auto shown = xtest::shownWindow (windowIdOf (window));
            return shown.shown && juce::Point<int> (shown.x, shown.y) == position;
        }

        std::unique_ptr<xhost::WindowManager> windowManager;
        EditorRig rig;
    };
}

TEST_F (EditorUnderWindowManager, ASavedOpenAnalyserShowsOnlyOnceTheHostShowsItsWindowAndBesideIt)
{
    // Saved open and snapped. The host builds the editor and embeds it in its window while that
    // is hidden, then shows the window somewhere else: until then the analyser is nowhere on the
    // screen (not where it was last, nor at the screen's corner).
    rig.processor->analyserOpen = true;
    rig.processor->analyserWinX = 0;
    rig.processor->analyserWinY = 0;
    hideHost();
    rig.open();
    embed (*rig.editor);
    auto* analyser = findOnDesktop<AnalyserWindow>();
    ASSERT_NE (analyser, nullptr);
    testloop::run (500);
    EXPECT_FALSE (xtest::shownWindow (windowIdOf (*analyser)).shown);

    showHost ({ 520, 60 });
    EXPECT_TRUE (testloop::run (3000, [&] { return shownAt (*analyser, besidePlugin (*analyser, PluginWindow::Side::right)); }))
        << analyser->getBounds().toString() << " beside " << pluginOnScreen().toString();
    testloop::run (300);
    EXPECT_TRUE (shownAt (*analyser, besidePlugin (*analyser, PluginWindow::Side::right)));

    // Hidden and shown again near the screen's right edge: back, on the plug-in window's left.
    hideHost();
    EXPECT_TRUE (testloop::run (3000, [&] { return ! xtest::shownWindow (windowIdOf (*analyser)).shown; }));
    showHost ({ 1480, 40 });
    EXPECT_TRUE (testloop::run (3000, [&] { return shownAt (*analyser, besidePlugin (*analyser, PluginWindow::Side::right)); }))
        << analyser->getBounds().toString() << " beside " << pluginOnScreen().toString();
    EXPECT_LT (analyser->getRight(), pluginOnScreen().getX());
}
