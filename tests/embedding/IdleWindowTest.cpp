// An X11 window with nothing to paint, with JUCE as patched for that
// (cmake/patches/juce_gui_basics.patch): JUCE's window runs a timer at the display's rate to hand
// its repaints to the X server; once the window has had nothing to paint for a while (a plug-in's
// view whose host hides its window, an editor nobody touches) that timer sleeps, and a repaint,
// an exposure or a vertical-blank listener wakes it again.
#include "common/EmbeddedView.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    struct PaintCountingView : juce::Component
    {
        PaintCountingView() { setSize (300, 200); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkslategrey);
            ++paints;
        }

        int paints = 0;
    };

    class IdleWindow : public EmbeddedViewTest
    {
    protected:
        // Waits until a half second passes in which the timer thread woke no more than its own
        // loop does without any timer (every 100 ms); false when that never came within the time.
        bool waitUntilTheTimerThreadIdles (int milliseconds)
        {
            constexpr int slice = 500, wakeUpsOfAnIdleTimerThread = timerthread::idleWakeUpsPerSecond / 2, allowance = 10;
            for (int waited = 0; waited < milliseconds; waited += slice)
            {
                const auto before = timerthread::switches();
                testloop::run (slice);
                if (timerthread::switches() - before <= wakeUpsOfAnIdleTimerThread + allowance)
                    return true;
            }
            return false;
        }

        PaintCountingView canvas;
    };
}

TEST_F (IdleWindow, NothingToPaintLetsTheTimerThreadSleepUntilTheWindowIsExposed)
{
    embed (canvas);
    ASSERT_TRUE (testloop::run (2000, [&] { return canvas.paints > 0; }));
    ASSERT_GE (timerthread::switches(), 0) << "no JUCE timer thread";

    // JUCE keeps the window's image for three seconds after the last paint.
    EXPECT_TRUE (waitUntilTheTimerThreadIdles (6000));

    // The host hides its window and shows it again: the X server exposes the view, which reaches
    // the window as a repaint, like any other.
    hideHost();
    testloop::run (100);
    const auto paints = canvas.paints;
    showHost ({ hostX, hostY });
    EXPECT_TRUE (testloop::run (1000, [&] { return canvas.paints > paints; }));
}

TEST_F (IdleWindow, AVerticalBlankListenerOfAnIdleWindowIsCalled)
{
    embed (canvas);
    ASSERT_TRUE (testloop::run (2000, [&] { return canvas.paints > 0; }));
    ASSERT_TRUE (waitUntilTheTimerThreadIdles (6000));

    int calls = 0;
    juce::VBlankAttachment attachment (&canvas, [&] { ++calls; });
    EXPECT_TRUE (testloop::run (500, [&] { return calls >= 5; })) << calls << " calls";
}
