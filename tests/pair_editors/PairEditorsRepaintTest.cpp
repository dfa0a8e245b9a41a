// What Lumora's and Tessik's editors ask to have repainted on their ticks, seen from a window
// of the tests' own: nothing while idle, only the meter while the level moves, only the LED or
// the dots where those change, the picture of a full paint all along; nothing when not on screen.
#include "PairEditorsTestSupport.h"

#include "common/HiddenWait.h"
#include "common/KitTestAccess.h"
#include "common/RecordingScreen.h"
#include "common/TooltipWindows.h"

using namespace pairedtest;

namespace
{
    class PairEditorsRepaint : public PairEditorsTest
    {
    protected:
        // One tick of every timer an untouched editor runs: its own and its meter's (while it
        // runs: hidden, the editor's feed takes its place).
        template <typename Editor>
        static void tickAll (Editor& editor, juce::AudioProcessor& p, float level)
        {
            block (p, level);
            editor.timerCallback();
            if (auto& meter = child<KestrovanMeter> (editor, "meter"); MeterTestAccess::isTicking (meter))
                MeterTestAccess::tick (meter);
        }

        // Idle, a moving level, then not on screen: the same for both editors.
        template <typename Editor>
        void checkIdleMeterAndOffScreen (Editor& editor, juce::AudioProcessor& p)
        {
            RecordingScreen screen (editor);
            const juce::RectangleList<int> meter (child (editor, "meter").getBounds());

            for (int i = 0; i < 30; ++i)
                tickAll (editor, p, 0.0f);
            screen.paintPending();

            for (int i = 0; i < 5; ++i)
            {
                tickAll (editor, p, 0.0f);
                EXPECT_TRUE (screen.pending().isEmpty()) << "idle tick " << i;
            }

            for (int i = 0; i < 60; ++i)
            {
                tickAll (editor, p, 0.02f + 0.3f * (float) (i % 20) / 20.0f);
                EXPECT_EQ (screen.pendingOutside (meter), "") << "tick " << i;
                ASSERT_EQ (screen.differingFromFullPaint (edgeRounding), 0) << "tick " << i;
            }

            screen.setMinimised (true);
            for (int i = 0; i < 30; ++i)
            {
                tickAll (editor, p, 0.02f + 0.3f * (float) (i % 7) / 7.0f);
                EXPECT_TRUE (screen.pending().isEmpty()) << "off-screen tick " << i;
            }
        }
    };
}

TEST_F (PairEditorsRepaint, LumoraAsksOnlyForWhatChanges)
{
    auto lumora = make<LumoraAudioProcessor>();
    auto editor = open<LumoraAudioProcessorEditor> (*lumora);
    checkIdleMeterAndOffScreen (*editor, *lumora);
}

TEST_F (PairEditorsRepaint, TessikAsksOnlyForWhatChanges)
{
    auto tessik = make<TessikAudioProcessor>();
    auto editor = open<TessikAudioProcessorEditor> (*tessik);
    checkIdleMeterAndOffScreen (*editor, *tessik);
}

TEST_F (PairEditorsRepaint, TheLedAndTheFlowDotsOnlyWhereTheyChange)
{
    auto lumora = make<LumoraAudioProcessor>();
    auto editor = open<LumoraAudioProcessorEditor> (*lumora);
    RecordingScreen screen (*editor);
    for (int i = 0; i < 30; ++i)
        tickAll (*editor, *lumora, 0.0f);
    screen.paintPending();

    // Bypass: the LED, and the status text that comes with it.
    setParam (*lumora, "bypass", 1.0f);
    tickAll (*editor, *lumora, 0.0f);
    juce::RectangleList<int> ledAndStatus (child (*editor, "bypassButton").getBounds().expanded (2));
    ledAndStatus.add (child (*editor, "bypassStatusLabel").getBounds());
    EXPECT_FALSE (screen.pending().isEmpty());
    EXPECT_EQ (screen.pendingOutside (ledAndStatus), "");
    ASSERT_EQ (screen.differingFromFullPaint (edgeRounding), 0);

    // A gain change sends dots from the knob to the right edge: a band along their path (once
    // the knob and the read-out have shown the new value).
    setParam (*lumora, "gain", 0.3f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);   // the knob's attachment
    tickAll (*editor, *lumora, 0.0f);
    screen.paintPending();

    const auto knob = child (*editor, "gainKnob").getBounds().toFloat();
    const auto pathY = FlowParticle::knobEnd (knob).y;
    const juce::RectangleList<int> path (juce::Rectangle<float> (knob.getCentreX(), pathY, (float) editor->getWidth(), 0.0f)
                                             .expanded (3.0f).getSmallestIntegerContainer());

    // Three dots, 18 ticks apart, each 143 ticks on its way.
    for (int i = 0; i < 185; ++i)
    {
        tickAll (*editor, *lumora, 0.0f);
        EXPECT_EQ (screen.pendingOutside (path), "") << "tick " << i;
        ASSERT_EQ (screen.differingFromFullPaint (edgeRounding), 0) << "tick " << i;
    }

    tickAll (*editor, *lumora, 0.0f);
    EXPECT_TRUE (screen.pending().isEmpty());
}

// Hidden (a host hides a closed plug-in window and keeps the view), each of the editor's slowed
// ticks takes the flow dots and the meter as far as the time since the last one does.
TEST_F (PairEditorsRepaint, HiddenTheDotsAndTheMeterCatchUpTheTimeThatPassed)
{
    auto lumora = make<LumoraAudioProcessor>();
    auto editor = open<LumoraAudioProcessorEditor> (*lumora);
    RecordingScreen screen (*editor);
    tickAll (*editor, *lumora, 0.5f);
    const auto withoutDots = paint (*editor);

    // Three dots from the knob to the right edge, the first from this tick on.
    setParam (*lumora, "gain", 0.3f);
    for (int i = 0; i < 60; ++i)
        tickAll (*editor, *lumora, 0.5f);
    screen.setMinimised (true);
    for (int i = 0; i < OnScreenPace::ticksPerCheck; ++i)
        tickAll (*editor, *lumora, 0.5f);

    auto& meter = child<KestrovanMeter> (*editor, "meter");
    const float peakBefore = MeterTestAccess::levelsOf (meter).getPeakDb();
    block (*lumora, 0.01f);
    const float peakNow = lumora->getPeakDb();
    const auto steps = tickAfterWaiting (400, [&] { editor->timerCallback(); });

    // The leading dot's head: the rightmost changed pixel of its path beyond the knob, one pixel
    // past its centre.
    const auto knob = child (*editor, "gainKnob").getBounds();
    const auto from = FlowParticle::knobEnd (knob.toFloat());
    const auto dots = paint (*editor);
    int head = -1;
    for (int x = knob.getRight() + 2; x < editor->getWidth(); ++x)
        for (int y = (int) from.y - 2; y <= (int) from.y + 2; ++y)
            if (dots.getPixelAt (x, y) != withoutDots.getPixelAt (x, y))
                head = x;
    ASSERT_GT (head, 0);
    const float t = ((float) head + 0.5f - 1.0f - from.x) / ((float) editor->getWidth() - from.x);
    const float pixel = 1.0f / ((float) editor->getWidth() - from.x);
    EXPECT_GE (t, FlowParticle::step * (float) (76 + steps.least) - 2.0f * pixel);
    EXPECT_LE (t, FlowParticle::step * (float) (76 + steps.most) + 2.0f * pixel);

    // The meter released towards the new level for as long (e^(-n / 12) of the way left).
    const auto released = [&] (int n) { return peakNow + (peakBefore - peakNow) * (float) std::exp (-n / 12.0); };
    EXPECT_LE (MeterTestAccess::levelsOf (meter).getPeakDb(), released (steps.least) + 0.01f);
    EXPECT_GE (MeterTestAccess::levelsOf (meter).getPeakDb(), released (steps.most) - 0.01f);
}

// The framework's tooltip window polls the mouse while it exists: with tooltips on, a hidden
// editor has none, and the setting stays.
TEST_F (PairEditorsRepaint, HiddenItHoldsNoTooltipWindowAndShownAgainHasItBack)
{
    auto tessik = make<TessikAudioProcessor>();
    tessik->tooltipsOn = true;
    auto editor = open<TessikAudioProcessorEditor> (*tessik);
    RecordingScreen screen (*editor);
    ASSERT_EQ (tooltipWindowsOf (*editor).size(), 1u);

    screen.setMinimised (true);
    for (int i = 0; i < OnScreenPace::ticksPerCheck; ++i)
        editor->timerCallback();
    EXPECT_TRUE (tooltipWindowsOf (*editor).empty());
    EXPECT_TRUE (tessik->tooltipsOn.load());

    screen.setMinimised (false);
    editor->timerCallback();
    EXPECT_EQ (tooltipWindowsOf (*editor).size(), 1u);
}
