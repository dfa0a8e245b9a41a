// What Lumora's and Tessik's editors ask to have repainted on their ticks, seen from a window
// of the tests' own: nothing while idle, only the meter while the level moves, only the LED or
// the dots where those change, the picture of a full paint all along; nothing when not on screen.
#include "PairEditorsTestSupport.h"

#include "common/KitTestAccess.h"
#include "common/RecordingScreen.h"

using namespace pairedtest;

namespace
{
    class PairEditorsRepaint : public PairEditorsTest
    {
    protected:
        // One tick of every timer an untouched editor runs: its own and its meter's.
        template <typename Editor>
        static void tickAll (Editor& editor, juce::AudioProcessor& p, float level)
        {
            block (p, level);
            editor.timerCallback();
            MeterTestAccess::tick (child<KestrovanMeter> (editor, "meter"));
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
