// The analyser window on a real X server (xvfb-run): construction, the size rules with the
// settings column, persistence across close and reopen and through the saved state, a state
// loaded while it is open, the settings column's controls and the language.
#include "AnalyserWindowSupport.h"

#include "shared/widgets/KitFonts.h"

using namespace analysertest;

namespace
{
    using R = juce::Rectangle<int>;

    // Walks only a's size, so callers must make sure both images have the same bounds first, as
    // the gear test asserts.
    int pixelsDiffering (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y);
        return n;
    }

    // The window sets this fill to show a button's on or off state.
    juce::Colour fillOf (juce::TextButton& b) { return b.findColour (juce::TextButton::buttonColourId); }

    // Builds a saved state on a separate processor, which stands in for a state the host loads
    // later.
    juce::MemoryBlock stateWith (const std::function<void (WendraxAudioProcessor&)>& settings)
    {
        WendraxAudioProcessor source;
        settings (source);
        juce::MemoryBlock blob;
        source.getStateInformation (blob);
        return blob;
    }
}

TEST_F (AnalyserOnScreen, OpensOnTheDesktopAsTheDesignSays)
{
    auto window = open();
    const int t = titleBar (*window);

    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), juce::String::fromUTF8 (u8"Analyser — Wendrax"));
    // Index 9 is the character after "Analyser ". This checks that the dash survived the UTF-8
    // decoding.
    EXPECT_EQ (window->getName()[9], (juce::juce_wchar) 0x2014);   // the em dash itself
    EXPECT_GT (t, 0);
    EXPECT_EQ (window->getWidth(), 600);
    // The content is 600 × 400 below the title bar, so the window's height includes t.
    EXPECT_EQ (window->getHeight(), 400 + t);
    EXPECT_EQ (window->getContentComponent()->getBounds(), R (0, t, 600, 400));
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff242424));
    EXPECT_FALSE (window->isUsingNativeTitleBar());
    EXPECT_TRUE (window->isResizable());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isSnappedToPlugin());
    EXPECT_FALSE (window->getWantsKeyboardFocus());
    EXPECT_NE (window->getCloseButton(), nullptr);
    EXPECT_EQ (window->getMinimiseButton(), nullptr);
    EXPECT_EQ (window->getMaximiseButton(), nullptr);

    // Height limits follow the full window height. With t = 26 the height runs from 426 to
    // roundHalfEven(639.0) = 639, and the aspect ratio is 600/426.
    auto* constrainer = window->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 600);
    EXPECT_EQ (constrainer->getMaximumWidth(), 900);
    EXPECT_EQ (constrainer->getMinimumHeight(), 400 + t);
    EXPECT_EQ (constrainer->getMaximumHeight(), roundHalfEven (1.5 * (400 + t)));
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 600.0 / (400 + t));

    // Never active, keys ignored, and the window manager is told not to give it focus.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    // The window's peer must carry windowIgnoresKeyPresses.
    EXPECT_NE (peer->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
    // Polled, because the value may only be readable after further message-loop runs.
    EXPECT_TRUE (waitFor ([&] { return xtest::noActivateFlagOf (windowIdOf (*window)) == 1; }));

    // Its own tooltips are always on.
    EXPECT_NE (find<juce::TooltipWindow> (*window), nullptr);

    // The column starts closed, the gear button 4 px from the display's top right corner.
    EXPECT_FALSE (column (*window).isVisible());
    // The gear's x of 572 is 600 − 4 − 24.
    EXPECT_EQ (gear (*window).getBounds(), R (572, 4, 24, 20));
    EXPECT_EQ (display (*window).getBounds(), R (0, 0, 600, 400));
}

TEST_F (AnalyserOnScreen, TheGearSignIsDrawn)
{
    auto window = open();
    auto& g = gear (*window);
    ASSERT_EQ (g.getButtonText().length(), 1);
    EXPECT_EQ (g.getButtonText()[0], (juce::juce_wchar) 0x2699);

    // A face without the sign draws its missing-glyph box instead: the button must look
    // different from one showing a character no face has.
    const auto withSign = g.createComponentSnapshot (g.getLocalBounds(), true, 4.0f);
    // A snapshot at scale 4 makes the glyph large enough for the 100-pixel threshold below.
    g.setButtonText (juce::String::charToString ((juce::juce_wchar) 0x10fffd));
    const auto missing = g.createComponentSnapshot (g.getLocalBounds(), true, 4.0f);
    // The sign is restored so that gear() can still find the button by its text.
    g.setButtonText (gearSign());

    ASSERT_EQ (withSign.getBounds(), missing.getBounds());
    EXPECT_GT (pixelsDiffering (withSign, missing), 100);
}

TEST_F (AnalyserOnScreen, SettingsColumnResizesTheWindowBothWays)
{
    auto window = open();
    const int t = titleBar (*window);
    const int hb = 400 + t;

    // One case at the base size and one at the largest size. At 1.5 × scale the 190 px column
    // becomes 285, the window becomes 900 + 285 = 1185, and the Zoom knob (7, 66, 48, 64) becomes
    // (10, 99, 72, 96); the 10.5 rounds half-even to 10.
    const struct { int width, height; R openWindow; R columnOpen; R zoomKnob; } cases[] = {
        { 600, hb, { 0, 0, 790, hb }, { 600, 0, 190, 400 }, { 7, 66, 48, 64 } },
        { 900, roundHalfEven (1.5 * hb), { 0, 0, 1185, roundHalfEven (1.5 * hb) },
          { 900, 0, 285, roundHalfEven (1.5 * hb) - t }, { 10, 99, 72, 96 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // The pump lets the resize be processed before the gear is clicked.
        window->setSize (c.width, c.height);
        pump();

        click (*window, gear (*window));
        EXPECT_EQ (window->getWidth(), c.openWindow.getWidth());
        EXPECT_EQ (window->getHeight(), c.openWindow.getHeight());
        EXPECT_TRUE (column (*window).isVisible());
        EXPECT_EQ (column (*window).getBounds(), c.columnOpen);
        EXPECT_EQ (knob (*window, "Zoom").getBounds(), c.zoomKnob);
        EXPECT_EQ (fillOf (gear (*window)), AnalyserColours::gold);
        EXPECT_EQ (window->getConstrainer()->getMinimumWidth(), 790);
        EXPECT_EQ (window->getConstrainer()->getMaximumWidth(), 1185);
        // With the column open, the ratio is 790 over hb, so a resize scales the column too.
        EXPECT_DOUBLE_EQ (window->getConstrainer()->getFixedAspectRatio(), 790.0 / hb);
        // The open flag can reach the processor after the click returns, so it is polled.
        EXPECT_TRUE (waitFor ([&] { return processor->analyserCfgOpen.load(); }));

        click (*window, gear (*window));
        // Closing the column must restore exactly the size the window had before it opened.
        EXPECT_EQ (window->getWidth(), c.width);
        EXPECT_EQ (window->getHeight(), c.height);
        EXPECT_FALSE (column (*window).isVisible());
        EXPECT_EQ (display (*window).getWidth(), c.width);
        EXPECT_EQ (fillOf (gear (*window)), AnalyserColours::buttonOff);
        EXPECT_EQ (window->getConstrainer()->getMaximumWidth(), 900);
        EXPECT_TRUE (waitFor ([&] { return ! processor->analyserCfgOpen.load(); }));
        // The stored size is the one without the column.
        EXPECT_EQ (processor->analyserWinW.load(), c.width);
        EXPECT_EQ (processor->analyserWinH.load(), c.height);
    }

    // A user's resize keeps the aspect ratio within the limits.
    auto bounds = window->getBounds().withWidth (750);
    // The last flag (stretching the right edge) mimics dragging the right border. The fixed ratio
    // then sets the height to 750 × hb / 600, within one pixel.
    window->getConstrainer()->checkBounds (bounds, window->getBounds(), window->getParentMonitorArea(), false, false, false, true);
    EXPECT_EQ (bounds.getWidth(), 750);
    EXPECT_NEAR (bounds.getHeight(), 750.0 * hb / 600.0, 1.0);
}

TEST_F (AnalyserOnScreen, PositionSizeAndSettingsComeBackAfterCloseAndThroughTheSavedState)
{
    {
        auto window = open();
        // Exactly one onClose call is expected per close.
        int closed = 0;
        window->onClose = [&] { ++closed; };

        // A synchronous notification makes the window's listeners run before the next line, with
        // no message loop needed.
        knob (*window, "Zoom").setValue (2.5, juce::sendNotificationSync);
        click (*window, gear (*window));
        click (*window, button (*window, "Envelope"));
        knob (*window, "Release").setValue (3.0, juce::sendNotificationSync);
        knob (*window, "Triangle").setValue (0.3, juce::sendNotificationSync);
        knob (*window, "In Bright").setValue (0.7, juce::sendNotificationSync);
        knob (*window, "Rel Corr").setValue (1.2, juce::sendNotificationSync);
        click (*window, button (*window, "Snap"));
        click (*window, button (*window, "On Top"));
        // With the column open and a 26 px title bar, 1000 × 426 / 790 ≈ 539, so these bounds fit
        // the fixed ratio.
        window->setBounds (140, 90, 1000, 539);
        pump (80);

        // The close button only hides the window. The unique_ptr deletes it at the end of the
        // block.
        click (*window, *window->getCloseButton());
        EXPECT_TRUE (waitFor ([&] { return ! window->isVisible(); }));
        EXPECT_EQ (closed, 1);
    }

    // Checked twice: once in a window reopened on the same processor, and once on a processor
    // restored from the saved state.
    const auto expectAsLeft = [] (AnalyserWindow& w)
    {
        EXPECT_EQ (w.getBounds(), R (140, 90, 1000, 539));
        EXPECT_TRUE (column (w).isVisible());
        EXPECT_DOUBLE_EQ (knob (w, "Zoom").getValue(), 2.5);
        EXPECT_DOUBLE_EQ (knob (w, "Release").getValue(), 3.0);
        // A maximum of 5.0 shows that envelope mode's range came back along with the value.
        EXPECT_DOUBLE_EQ (knob (w, "Release").getMaximum(), 5.0);
        EXPECT_NEAR (knob (w, "Triangle").getValue(), 0.3, 1.0e-6);
        EXPECT_NEAR (knob (w, "In Bright").getValue(), 0.7, 1.0e-6);
        EXPECT_NEAR (knob (w, "Rel Corr").getValue(), 1.2, 1.0e-6);
        EXPECT_EQ (fillOf (button (w, "Envelope")), AnalyserColours::darkGold);
        EXPECT_EQ (fillOf (button (w, "Dots")), AnalyserColours::buttonOff);
        // The Density knob is shown only in dots mode.
        EXPECT_FALSE (knob (w, "Density").isVisible());
        EXPECT_FALSE (w.isSnappedToPlugin());
        EXPECT_FALSE (w.isAlwaysOnTop());
        EXPECT_EQ (fillOf (button (w, "Snap")), AnalyserColours::buttonOff);
    };

    {
        SCOPED_TRACE ("reopened");
        auto window = open();
        expectAsLeft (*window);
    }

    juce::MemoryBlock saved;
    // Round trip into a new processor: the window settings must live in the saved state, not only
    // in the first processor's fields.
    processor->getStateInformation (saved);
    auto reloaded = std::make_unique<WendraxAudioProcessor>();
    reloaded->setStateInformation (saved.getData(), (int) saved.getSize());

    {
        SCOPED_TRACE ("from the saved state");
        auto window = open (*reloaded);
        expectAsLeft (*window);
    }
}

TEST_F (AnalyserOnScreen, SavedPositionsOffEveryDisplayAndOversizedSizesAreMended)
{
    const int t = 26;   // JUCE's default title bar
    // A zero width or height counts as no saved size and gives the base size. 5000 × 5000 is cut
    // to 900 × 639, and 100 × 60 is raised to 600 × 426. With the column open, an empty size gives
    // 790 × 426, and 800 lies within the column's limits and is kept.
    const struct { const char* name; int x, y, w, h; bool columnOpen, positionKept; R expectedSize; } cases[] = {
        { "on the display", 200, 100, 700, 0, false, true, { 0, 0, 600, 400 + t } },   // no size: the base size
        { "off every display", 5000, 5000, 700, 497, false, false, { 0, 0, 700, 497 } },
        { "left of every display", -300, 100, 5000, 5000, false, false, { 0, 0, 900, 639 } },
        { "none saved", -1, -1, 100, 60, false, false, { 0, 0, 600, 426 } },
        { "no size with the column open", 10, 20, 0, 0, true, true, { 0, 0, 790, 426 } },
        { "a size within the column's limits", 10, 20, 800, 300, true, true, { 0, 0, 800, 426 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<WendraxAudioProcessor>();
        processor->analyserWinX = c.x;
        processor->analyserWinY = c.y;
        processor->analyserWinW = c.w;
        processor->analyserWinH = c.h;
        processor->analyserCfgOpen = c.columnOpen;

        auto window = open();
        ASSERT_EQ (titleBar (*window), t);
        EXPECT_EQ (window->getWidth(), c.expectedSize.getWidth());
        EXPECT_EQ (window->getHeight(), c.expectedSize.getHeight());

        // A position that is not kept only has to lie within the displays' total bounds.
        if (c.positionKept)
            EXPECT_EQ (window->getPosition(), juce::Point<int> (c.x, c.y));
        else
            EXPECT_TRUE (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (window->getPosition()))
                << window->getPosition().toString();
    }
}

TEST_F (AnalyserOnScreen, ASavedPositionLeftOfTheMainDisplayIsKeptWhenADisplayIsThere)
{
    // X11 places every display at non-negative coordinates; a second display left of the main
    // one, as other systems report it, is added to the run's list for this test only.
    struct DisplayToTheLeft
    {
        // getDisplays returns a const reference; the test edits its list directly and keeps a copy
        // to restore.
        DisplayToTheLeft() : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays())),
                             saved (displays.displays)
        {
            // A copy of the first display is moved one display width to the left. Its user area
            // and physical top-left move with it, and it is no longer the main display.
            auto left = displays.displays.getReference (0);
            left.isMain = false;
            left.totalArea = left.totalArea.withX (-left.totalArea.getWidth());
            left.userArea = left.totalArea;
            left.topLeftPhysical = left.totalArea.getPosition();
            displays.displays.add (left);
        }

        // Restores the real list so later tests see the real displays.
        ~DisplayToTheLeft() { displays.displays = saved; }

        juce::Displays& displays;
        juce::Array<juce::Displays::Display> saved;
    };

    // At least one display is needed to copy.
    ASSERT_FALSE (juce::Desktop::getInstance().getDisplays().displays.isEmpty());
    DisplayToTheLeft leftDisplay;

    processor->analyserWinX = -500;
    processor->analyserWinY = 120;
    auto window = open();
    // x = −500 lies on the added display, so the saved position must be kept as it was.
    EXPECT_EQ (window->getPosition(), juce::Point<int> (-500, 120));
}

TEST_F (AnalyserOnScreen, SettingsChangedJustBeforeTheWindowGoesAreKeptUnlessAStateWasLoaded)
{
    // The editor may delete the window before its next tick has written the latest changes.
    // No message loop runs between the changes and the deletion, so no tick comes between.
    auto window = open();
    knob (*window, "Zoom").setValue (2.0, juce::sendNotificationSync);
    // Calling onClick directly instead of click() keeps the message loop from running, so no tick
    // can write the changes first.
    gear (*window).onClick();
    button (*window, "Envelope").onClick();
    knob (*window, "Rel Pan").setValue (0.9, juce::sendNotificationSync);
    // Deleting the window itself must write the pending changes to the processor.
    window.reset();

    EXPECT_EQ (processor->analyserZoom.load(), 2.0f);
    // Mode 1 is Envelope, matching the mode test below.
    EXPECT_EQ (processor->analyserScopeMode.load(), 1);
    EXPECT_NEAR (processor->analyserRelPan.load(), 0.9f, 1.0e-6f);
    EXPECT_TRUE (processor->analyserCfgOpen.load());

    // A state the host loaded after those changes wins over them, tick or no tick.
    window = open();
    knob (*window, "Zoom").setValue (3.5, juce::sendNotificationSync);
    // A state with zoom 0.6 is loaded after the knob moved to 3.5. The deletion must not write 3.5
    // back over it.
    const auto blob = stateWith ([] (WendraxAudioProcessor& s) { s.analyserZoom = 0.6f; });
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    window.reset();
    EXPECT_EQ (processor->analyserZoom.load(), 0.6f);
}

// Mend: a host state load while the window is open must not be overwritten by the window's
// older settings on its next tick; the window takes the loaded ones instead.
TEST_F (AnalyserOnScreen, AStateLoadedWhileOpenIsTakenNotOverwritten)
{
    auto window = open();
    knob (*window, "Zoom").setValue (3.0, juce::sendNotificationSync);
    click (*window, gear (*window));
    click (*window, button (*window, "Envelope"));
    click (*window, gear (*window));
    // The test waits until the window's own writes have reached the processor. Any later write
    // would then be an overwrite of the loaded state.
    ASSERT_TRUE (waitFor ([&] { return processor->analyserZoom.load() == 3.0f && processor->analyserScopeMode.load() == 1; }));

    const auto blob = stateWith ([] (WendraxAudioProcessor& s)
    {
        s.analyserScopeMode = 0;
        s.analyserZoom = 0.75f;
        s.analyserRelScope = 0.5f;
        s.analyserRelCorr = 1.0f;
        s.analyserRelPan = 1.5f;
        s.analyserCfgOpen = true;
        s.analyserDotDensity = 0.4f;
        s.analyserInputBright = 0.6f;
        s.analyserOutputBright = 0.5f;
        s.analyserTriangleAlpha = 0.25f;
        s.analyserSnapToPlugin = false;
        s.analyserAlwaysOnTop = false;
    });

    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    // The window follows on a tick; a few more ticks give it the chance to write over the load.
    EXPECT_TRUE (waitFor ([&] { return window->getWidth() == 790; }));
    pump (100);

    EXPECT_EQ (processor->analyserScopeMode.load(), 0);
    EXPECT_EQ (processor->analyserZoom.load(), 0.75f);
    EXPECT_EQ (processor->analyserRelScope.load(), 0.5f);
    EXPECT_EQ (processor->analyserRelCorr.load(), 1.0f);
    EXPECT_EQ (processor->analyserRelPan.load(), 1.5f);
    EXPECT_TRUE (processor->analyserCfgOpen.load());
    EXPECT_EQ (processor->analyserDotDensity.load(), 0.4f);
    EXPECT_EQ (processor->analyserInputBright.load(), 0.6f);
    EXPECT_EQ (processor->analyserOutputBright.load(), 0.5f);

    EXPECT_NEAR (knob (*window, "Zoom").getValue(), 0.75, 1.0e-6);
    // The Release knob shows the loaded analyserRelScope of 0.5, inside dots mode's 1.0 maximum.
    EXPECT_NEAR (knob (*window, "Release").getValue(), 0.5, 1.0e-6);
    EXPECT_DOUBLE_EQ (knob (*window, "Release").getMaximum(), 1.0);
    EXPECT_NEAR (knob (*window, "Density").getValue(), 0.4, 1.0e-6);
    EXPECT_TRUE (knob (*window, "Density").isVisible());
    EXPECT_NEAR (knob (*window, "Triangle").getValue(), 0.25, 1.0e-6);
    EXPECT_EQ (fillOf (button (*window, "Dots")), AnalyserColours::darkGold);
    EXPECT_TRUE (column (*window).isVisible());
    EXPECT_EQ (window->getWidth(), 790);
    EXPECT_FALSE (window->isSnappedToPlugin());
    EXPECT_FALSE (window->isAlwaysOnTop());
}

TEST_F (AnalyserOnScreen, ModeSwitchesKeepTheReleaseInTheModesRange)
{
    auto window = open();
    click (*window, gear (*window));
    auto& release = knob (*window, "Release");

    // Clicking the mode already active keeps the release, even 3.0. Switching sets the new mode's
    // default: 1.5 for Envelope and 0.15 for Dots, even when 0.8 would fit the new range.
    const struct { const char* start; double startRelease; const char* clicked; double release, minimum, maximum; } cases[] = {
        { "Dots", 0.15, "Envelope", 1.5, 1.0, 5.0 },
        { "Envelope", 3.0, "Envelope", 3.0, 1.0, 5.0 },
        { "Envelope", 1.5, "Dots", 0.15, 0.05, 1.0 },
        { "Dots", 0.8, "Dots", 0.8, 0.05, 1.0 },
        { "Dots", 0.8, "Envelope", 1.5, 1.0, 5.0 },
        { "Envelope", 3.0, "Dots", 0.15, 0.05, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + juce::String (c.startRelease) + " -> " + c.clicked);
        // Clicking the start button first sets the start mode, so the release is set inside that
        // mode's range.
        click (*window, button (*window, c.start));
        release.setValue (c.startRelease, juce::sendNotificationSync);
        click (*window, button (*window, c.clicked));
        pump();

        EXPECT_NEAR (release.getValue(), c.release, 1.0e-6);
        EXPECT_DOUBLE_EQ (release.getMinimum(), c.minimum);
        EXPECT_DOUBLE_EQ (release.getMaximum(), c.maximum);
        // The release may reach the processor on a later tick, so it is polled.
        EXPECT_TRUE (waitFor ([&] { return std::abs (processor->analyserRelScope.load() - c.release) < 1.0e-6; }));
        EXPECT_EQ (knob (*window, "Density").isVisible(), juce::String (c.clicked) == "Dots");
        EXPECT_EQ (processor->analyserScopeMode.load(), juce::String (c.clicked) == "Dots" ? 0 : 1);
    }
}

TEST_F (AnalyserOnScreen, KnobsOfTheColumnWriteTheirSettingsAtOnce)
{
    auto window = open();
    click (*window, gear (*window));

    // Pointers to members let one loop check each knob's setting. Each value is read straight
    // after setValue with no pump, so the write must happen synchronously.
    const struct { const char* knob; double value; std::atomic<float> WendraxAudioProcessor::* setting; } cases[] = {
        { "Density", 1.5, &WendraxAudioProcessor::analyserDotDensity },
        { "In Bright", 0.55, &WendraxAudioProcessor::analyserInputBright },
        { "Out Bright", 0.4, &WendraxAudioProcessor::analyserOutputBright },
        { "Triangle", 0.45, &WendraxAudioProcessor::analyserTriangleAlpha },
    };

    for (const auto& c : cases)
    {
        knob (*window, c.knob).setValue (c.value, juce::sendNotificationSync);
        EXPECT_NEAR ((*processor.*(c.setting)).load(), c.value, 1.0e-6) << c.knob;
    }

    // Defaults on double-click, ranges and continuous drag as the column's table gives them.
    const struct { const char* knob; double minimum, maximum, interval, defaultValue; } knobs[] = {
        { "Zoom", 0.5, 4.0, 0.05, 1.0 }, { "Release", 0.05, 1.0, 0.01, 0.15 }, { "Density", 0.1, 2.0, 0.05, 1.0 },
        { "In Bright", 0.05, 1.0, 0.01, 0.3 }, { "Out Bright", 0.1, 1.0, 0.01, 0.88 }, { "Triangle", 0.0, 0.5, 0.01, 0.15 },
        { "Rel Corr", 0.05, 2.0, 0.05, 0.15 }, { "Rel Pan", 0.05, 2.0, 0.05, 0.15 },
    };

    for (const auto& k : knobs)
    {
        auto& kn = knob (*window, k.knob);
        EXPECT_DOUBLE_EQ (kn.getMinimum(), k.minimum) << k.knob;
        EXPECT_DOUBLE_EQ (kn.getMaximum(), k.maximum) << k.knob;
        EXPECT_DOUBLE_EQ (kn.getInterval(), k.interval) << k.knob;
        EXPECT_DOUBLE_EQ (kn.getDoubleClickReturnValue(), k.defaultValue) << k.knob;
        // continuousDrag is read straight from the knob's member.
        EXPECT_TRUE (kn.continuousDrag) << k.knob;
        EXPECT_FALSE (kn.getWantsKeyboardFocus()) << k.knob;
    }
}

TEST_F (AnalyserOnScreen, LanguageRewritesEveryTextAndKeepsTheScaledColumn)
{
    auto window = open();
    click (*window, gear (*window));
    // At the largest size the column is drawn at scale 1.5.
    window->setSize (1185, roundHalfEven (1.5 * (400 + titleBar (*window))));
    pump();

    auto& col = column (*window);
    std::vector<R> before;
    // Child bounds before the switch, compared afterwards to show that new texts move nothing.
    for (auto* child : col.getChildren())
        before.push_back (child->getBounds());

    // Passing true switches to Spanish; false switches back to English.
    window->setLanguage (true);
    pump();

    EXPECT_EQ (window->getName(), juce::String::fromUTF8 (u8"Analizador — Wendrax"));

    juce::StringArray labels;
    for (auto* child : col.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            labels.add (l->getText());
    // Only the column's Label children are collected, in child order.
    EXPECT_EQ (labels, juce::StringArray ({ "Configuraciones", "Vectorscopio", "Correlacion / Panorama", "Ventana" }));

    // knob() throws when no knob has the title, so each Spanish title must exist.
    for (const auto* title : { "Zoom", "Release", "Densidad", "Brillo In", "Brillo Out", "Triangulo", "Rel Corr", "Rel Pan" })
        EXPECT_NO_THROW (knob (*window, title)) << title;

    EXPECT_NO_THROW (button (*window, "Puntos"));
    EXPECT_NO_THROW (button (*window, "Envolvente"));
    EXPECT_EQ (button (*window, "Snap").getTooltip(), "Snap to Plugin: al abrir, posiciona la ventana al lado del plugin");
    // The Snap and On Top captions stay the same; only their tooltips change.
    EXPECT_EQ (button (*window, "On Top").getTooltip(), "Always on Top: la ventana permanece siempre encima de otras ventanas");

    std::vector<R> after;
    for (auto* child : col.getChildren())
        after.push_back (child->getBounds());
    EXPECT_EQ (after, before);

    // The labels' fonts stay scaled with the column (1.5 here).
    if (auto* title = dynamic_cast<juce::Label*> (col.getChildComponent (0)))
        EXPECT_FLOAT_EQ (title->getFont().getHeight(), 16.5f);

    // Without a pump, the name and titles must change as soon as setLanguage returns.
    window->setLanguage (false);
    EXPECT_EQ (window->getName(), juce::String::fromUTF8 (u8"Analyser — Wendrax"));
    EXPECT_NO_THROW (knob (*window, "Density"));
    EXPECT_EQ (button (*window, "Snap").getTooltip(), "Snap to Plugin: positions window next to plugin when opened");
}

TEST_F (AnalyserOnScreen, WindowTogglesStoreTheirSettingsAtOnce)
{
    auto window = open();
    click (*window, gear (*window));

    // Snap starts on (see the first test). One click turns off both the window state and the
    // processor flag at once.
    click (*window, button (*window, "Snap"));
    EXPECT_FALSE (window->isSnappedToPlugin());
    EXPECT_FALSE (processor->analyserSnapToPlugin.load());
    EXPECT_EQ (fillOf (button (*window, "Snap")), AnalyserColours::buttonOff);

    click (*window, button (*window, "On Top"));
    EXPECT_FALSE (window->isAlwaysOnTop());
    EXPECT_FALSE (processor->analyserAlwaysOnTop.load());
    // With On Top off, the window must still be flagged so the window manager gives it no focus.
    EXPECT_TRUE (waitFor ([&] { return xtest::noActivateFlagOf (windowIdOf (*window)) == 1; }));

    // A second click turns On Top back on, with the darkGold fill.
    click (*window, button (*window, "On Top"));
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (processor->analyserAlwaysOnTop.load());
    EXPECT_EQ (fillOf (button (*window, "On Top")), AnalyserColours::darkGold);

}

TEST_F (AnalyserOnScreen, ClicksIntoTheWindowLeaveKeyboardFocusWithTheHost)
{
    // A stand-in for the plug-in's window in the host: a focusable window of its own.
    struct HostWindow : juce::Component
    {
        // The window is focusable and has its own desktop peer with a title bar, as a host's
        // plug-in window would.
        HostWindow()
        {
            setWantsKeyboardFocus (true);
            setBounds (900, 200, 400, 500);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }
    } host;

    ASSERT_TRUE (waitFor ([&] { return host.isShowing(); }));
    // The host takes focus first; no click into the analyser may take it away.
    host.grabKeyboardFocus();
    ASSERT_TRUE (waitFor ([&] { return host.hasKeyboardFocus (false); }));

    auto window = open();
    pump (100);
    EXPECT_TRUE (host.hasKeyboardFocus (false));

    click (*window, display (*window));
    click (*window, gear (*window));
    click (*window, knob (*window, "Zoom"));
    click (*window, button (*window, "Envelope"));
    // A click in the title bar, half its height down and 100 px from the left.
    clickAt (*window, { 100.0f, window->getTitleBarHeight() * 0.5f });

    // The column is visible, so the gear click arrived, and the Envelope button could be reached.
    EXPECT_TRUE (column (*window).isVisible());   // the clicks did arrive
    EXPECT_TRUE (host.hasKeyboardFocus (false));
    // Both the host's own focus flag and JUCE's currently focused component must still point at
    // the host.
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &host);
}
