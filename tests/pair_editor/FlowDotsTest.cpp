// The flow dots: what a change queues, when the dots spawn and die, the caps, the in-flow's wait
// before it shows, and values from the shared record that are not usable numbers.
#include "PairEditorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace pairtest;

namespace
{
    // Ticks (from 0) on which a new dot was born, over n ticks.
    std::vector<int> spawnTicks (FlowDots& dots, float start, int n)
    {
        std::vector<int> ticks;
        for (int t = 0; t < n; ++t)
        {
            const int pendingBefore = dots.pending;
            tickFlowDots (dots, start);
            if (dots.pending < pendingBefore)
                ticks.push_back (t);
        }
        return ticks;
    }

    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
}

TEST (FlowDots, ChangesQueueOneDotPerTenthUpToFive)
{
    const struct { double last, value; int pending; double newLast; } cases[] = {
        { 0.0, 0.3, 3, 0.3 },
        { 0.0, 12.0, 5, 12.0 },
        { 0.0, -0.2, 2, -0.2 },
        { 0.0, 0.04, 0, 0.0 },     // rounds to the same tenth
        { 1.0, 1.049, 0, 1.0 },
        { 0.0, 0.05, 1, 0.1 },     // halves away from zero
        { 0.0, -0.05, 1, -0.1 },
        { 0.3, 0.25, 0, 0.3 },
        { -999.0, 2.0, 5, 2.0 },   // Lumora's in-flow on its first tick as slave
        { 0.0, notANumber, 0, 0.0 },      // not a number: nothing, the last value stays
        { 0.0, infinity, 0, 0.0 },
        { 0.0, -infinity, 0, 0.0 },
        { 0.0, 1.0e12, 5, 1000.0 },  // held within +-1000 dB
        { 0.0, -1.0e30, 5, -1000.0 },
        { 1000.0, 2500.0, 0, 1000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.last) + " -> " + juce::String (c.value));
        FlowDots dots;
        dots.spawnTimer = 0.05f;

        double last = c.last;
        queueFlowDots (dots, last, c.value);
        EXPECT_EQ (dots.pending, c.pending);
        EXPECT_DOUBLE_EQ (last, c.newLast);
        EXPECT_FLOAT_EQ (dots.spawnTimer, c.pending > 0 ? 0.0f : 0.05f);

        // The single-precision last value of an in-flow behaves the same.
        float lastF = (float) c.last;
        FlowDots other;
        queueFlowDots (other, lastF, c.value);
        EXPECT_EQ (other.pending, c.pending);
        EXPECT_FLOAT_EQ (lastF, (float) c.newLast);
    }

    EXPECT_DOUBLE_EQ (flowValueToTenth (0.25), 0.3);
    EXPECT_DOUBLE_EQ (flowValueToTenth (-0.25), -0.3);
    EXPECT_DOUBLE_EQ (flowValueToTenth (notANumber), 0.0);
    EXPECT_DOUBLE_EQ (flowValueToTenth (-5000.0), -1000.0);
}

TEST (FlowDots, QueuedDotsSpawnEveryEighteenTicksAndAFurtherChangeReplacesThePending)
{
    FlowDots dots;
    double last = 0.0;
    queueFlowDots (dots, last, 0.3);
    EXPECT_EQ (spawnTicks (dots, FlowDots::outFlowStart, 60), (std::vector<int> { 0, 18, 36 }));
    EXPECT_EQ (dots.count, 3);
    EXPECT_EQ (dots.pending, 0);

    // One dot out, two pending; a change of 0.1 dB leaves one pending, born at once.
    FlowDots again;
    queueFlowDots (again, last, 0.0);
    tickFlowDots (again, 0.0f);
    ASSERT_EQ (again.pending, 2);
    queueFlowDots (again, last, 0.1);
    EXPECT_EQ (again.pending, 1);
    EXPECT_EQ (spawnTicks (again, 0.0f, 40), (std::vector<int> { 0 }));
    EXPECT_EQ (again.count, 2);
}

TEST (FlowDots, OutFlowDotsLive143TicksAndInFlowDotsWaitBeforeTheyShow)
{
    FlowDots out;
    double last = 0.0;
    queueFlowDots (out, last, 0.1);
    for (int t = 1; t <= 142; ++t)
        tickFlowDots (out, FlowDots::outFlowStart);
    EXPECT_EQ (out.count, 1);
    EXPECT_NEAR (out.positions[0], 142 * 0.007f, 1.0e-4f);
    tickFlowDots (out, FlowDots::outFlowStart);
    EXPECT_EQ (out.count, 0);

    // An in-flow dot starts at -1.008: below 0 (not drawn) for 143 ticks, from the 144th on at
    // or above 0, removed on the 287th.
    FlowDots in;
    float lastIn = 0.0f;
    queueFlowDots (in, lastIn, 0.1);
    EXPECT_FLOAT_EQ (FlowDots::inFlowStart, -1.008f);
    for (int t = 1; t <= 143; ++t)
        tickFlowDots (in, FlowDots::inFlowStart);
    ASSERT_EQ (in.count, 1);
    EXPECT_LT (in.positions[0], 0.0f);
    tickFlowDots (in, FlowDots::inFlowStart);
    EXPECT_GE (in.positions[0], 0.0f);
    for (int t = 145; t <= 286; ++t)
        tickFlowDots (in, FlowDots::inFlowStart);
    EXPECT_EQ (in.count, 1);
    tickFlowDots (in, FlowDots::inFlowStart);
    EXPECT_EQ (in.count, 0);
}

TEST (FlowDots, AtMostTwentyLiveDotsAndTheNextSpawnsWhenASlotFrees)
{
    FlowDots dots;
    double last = 0.0;

    // A change on every tick: each restarts the countdown, so a dot is born every tick.
    int tick = 0;
    for (; tick < 30; ++tick)
    {
        queueFlowDots (dots, last, (tick % 2 == 0) ? 1.0 : 0.0);
        tickFlowDots (dots, FlowDots::outFlowStart);
        EXPECT_LE (dots.count, FlowDots::maxDots);
        EXPECT_LE (dots.pending, FlowDots::maxQueued);
    }
    EXPECT_EQ (dots.count, 20);
    EXPECT_GT (dots.pending, 0);
    EXPECT_LE (dots.spawnTimer, 0.0f);

    // The oldest dot (born on tick 0) goes on tick 142; a queued one takes its slot on the
    // following tick, without waiting for a countdown.
    for (; tick < 142; ++tick)
        tickFlowDots (dots, FlowDots::outFlowStart);
    const int pendingBefore = dots.pending;
    tickFlowDots (dots, FlowDots::outFlowStart);
    EXPECT_EQ (dots.count, 19);
    tickFlowDots (dots, FlowDots::outFlowStart);
    EXPECT_EQ (dots.pending, pendingBefore - 1);
    EXPECT_EQ (dots.count, 19);   // one more born, the second oldest gone
    EXPECT_NEAR (dots.positions[dots.count - 1], 0.007f, 1.0e-6f);
}

namespace
{
    // Pixels on and around the flow line that carry a strong colour (the dots are gold or
    // violet; the frame behind them is grey).
    int flowInk (const juce::Image& img, int x0, int x1, int y)
    {
        int n = 0;
        for (int x = juce::jmax (x0, 0); x < x1; ++x)
            for (int dy = -2; dy <= 2; ++dy)
            {
                const auto c = img.getPixelAt (x, y + dy);
                const int hi = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
                const int lo = juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
                if (hi - lo > 40)
                    ++n;
            }
        return n;
    }

    int flowRow (TestPairEditor& e)
    {
        return juce::roundToInt (FlowParticle::knobEnd (e.knob.getBounds().toFloat()).y);
    }
}

TEST (FlowDots, EditorDrawsInFlowDotsOnlyOncePastTheirStartAndDropsThemAtOnce)
{
    // Tessik's layout: nothing stands on the flow line left of the knob's panel.
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::tessik);
    const int y = flowRow (e), x1 = e.knob.getX() - 16;

    e.watchedIn = 6.0;   // a gain arrives: five dots queued
    for (int t = 0; t < 143; ++t)
        e.timerCallback();
    EXPECT_EQ (flowInk (paintEditor (e), 0, x1, y), 0);

    for (int t = 0; t < 20; ++t)
        e.timerCallback();
    EXPECT_GT (flowInk (paintEditor (e), 0, x1, y), 0);

    // No in-flow any more (Lumora leaving the slave role): its dots go at once.
    e.dropInFlow();
    EXPECT_EQ (flowInk (paintEditor (e), 0, x1, y), 0);
}

TEST (FlowDots, EditorDrawsOutFlowDotsRightOfTheKnob)
{
    TestPairProcessor p;
    p.setParameter ("gain", 2.0f);
    TestPairEditor e (p, PairPlugin::lumora);
    const int y = flowRow (e), x0 = e.knob.getRight() + 16;

    for (int t = 0; t < 100; ++t)
        e.timerCallback();
    EXPECT_EQ (flowInk (paintEditor (e), x0, e.getWidth(), y), 0);   // opening queues nothing

    p.setParameter ("gain", 2.5f);
    for (int t = 0; t < 100; ++t)
        e.timerCallback();
    EXPECT_GT (flowInk (paintEditor (e), x0, e.getWidth(), y), 0);
}
