// Wendrax's editor embedded in a host's window under a window manager (X11; openbox is started
// for each case): the help and analyser windows go beside the plug-in window where the window
// manager really put it, the help window stays above the plug-in window without staying above
// the host's other windows, and a saved-open analyser waits for the host to show its window.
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

            // The host's main window, under the plug-in window that the fixture opens next.
            mainWindow = std::make_unique<xhost::HostWindow> (0, 0, 1900, 1000);
            EmbeddedViewTest::SetUp();
        }

        void TearDown() override
        {
            EmbeddedViewTest::TearDown();
            mainWindow.reset();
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

        // A click on a control of the editor, where the X server shows it.
        void clickInEditor (const char* id)
        {
            auto& c = rig.find (id);
            clickAt (pluginOnScreen().getPosition() + rig.editor->getLocalPoint (&c, c.getLocalBounds().getCentre()));
        }

        std::unique_ptr<xhost::WindowManager> windowManager;
        std::unique_ptr<xhost::HostWindow> mainWindow;
        EditorRig rig;
    };
}

TEST_F (EditorUnderWindowManager, TheHelpWindowStaysAboveThePluginWindowOnlyAndBesideIt)
{
    rig.open();
    embed (*rig.editor);

    clickInEditor ("helpButton");
    auto* help = findOnDesktop<HelpWindow>();
    ASSERT_NE (help, nullptr);
    EXPECT_TRUE (testloop::run (3000, [&] { return shownAt (*help, besidePlugin (*help, PluginWindow::Side::left)); }))
        << help->getBounds().toString() << " beside " << pluginOnScreen().toString();

    // It belongs to the host's plug-in window, not to the window manager's frame around it.
    EXPECT_EQ (xtest::transientParentOf (windowIdOf (*help)), host->id());

    // The user brings the host's main window to the front: it comes over both.
    xhost::activate (mainWindow->id());
    EXPECT_TRUE (testloop::run (3000, [&] { return xhost::isStackedAbove (mainWindow->id(), windowIdOf (*help)); }));
    EXPECT_TRUE (xhost::isStackedAbove (windowIdOf (*help), host->id()));

    // Then the plug-in window: the help window comes back with it, above it.
    xhost::activate (host->id());
    EXPECT_TRUE (testloop::run (3000, [&] { return xhost::isStackedAbove (host->id(), mainWindow->id()); }));
    testloop::run (300);
    EXPECT_TRUE (xhost::isStackedAbove (windowIdOf (*help), host->id()));
    EXPECT_TRUE (xhost::isStackedAbove (windowIdOf (*help), mainWindow->id()));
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

TEST_F (EditorUnderWindowManager, TheAnalyserStaysAboveThePluginWindowAndWithOnTopAboveEveryWindow)
{
    for (const bool onTop : { true, false })
    {
        SCOPED_TRACE (onTop ? "on top" : "not on top");
        rig.processor->analyserAlwaysOnTop = onTop;
        rig.open();
        embed (*rig.editor);
        clickInEditor ("graphicButton");
        auto* analyser = findOnDesktop<AnalyserWindow>();
        ASSERT_NE (analyser, nullptr);
        ASSERT_TRUE (testloop::run (3000, [&] { return xtest::shownWindow (windowIdOf (*analyser)).shown; }));
        EXPECT_EQ (xtest::transientParentOf (windowIdOf (*analyser)), host->id());

        // The host's main window to the front: over the analyser only without "On Top".
        xhost::activate (mainWindow->id());
        EXPECT_TRUE (testloop::run (3000, [&] { return xhost::isStackedAbove (mainWindow->id(), host->id()); }));
        testloop::run (300);
        EXPECT_EQ (xhost::isStackedAbove (windowIdOf (*analyser), mainWindow->id()), onTop);

        // The plug-in window to the front: the analyser stays above it either way.
        xhost::activate (host->id());
        EXPECT_TRUE (testloop::run (3000, [&] { return xhost::isStackedAbove (host->id(), mainWindow->id()); }));
        testloop::run (300);
        EXPECT_TRUE (xhost::isStackedAbove (windowIdOf (*analyser), host->id()));

        content.removeChildComponent (rig.editor.get());
        view = nullptr;
        rig.close();
        rig.processor->analyserOpen = false;
    }
}
