// A meter that is not on screen (its window hidden or minimised): its ticks are taken together,
// and what it shows when seen again is what the time that passed gives, not what the ticks
// that ran give. Checked against the ballistics and hold timing worked out by hand, and the
// catch-up of the levels against the ticks it stands for, one by one.
#include "MeterTestUtils.h"
#include "common/RecordingScreen.h"
#include "shared/widgets/OnScreen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MeterTest;

namespace
{
    constexpr double tickMs = OnScreenPace::stepMs;

    // n ticks of a one-pole step whose coefficient is c(t) leave e^(-n / (0.06 t)) of the way
    // (c(t) = 1 - e^(-1 / (0.06 t)) per tick): the attack, release and RMS times in ms.
    double left (int ticks, double timeMs) { return std::exp (-ticks / (0.06 * timeMs)); }

    // A meter in a window of the tests' own whose clock the test moves, fed every 16 ms as its
    // editor's timer feeds it; its own timer fires only while it runs.
    struct FedMeter
    {
        double nowMs = 1000.0;
        std::unique_ptr<KestrovanMeter> meter = makeMeter (60, 300);
        RecordingScreen screen { *meter };

        FedMeter()
        {
            MeterTestAccess::setClock (*meter, [this] { return nowMs; });
            for (int i = 0; i < 40; ++i)
                feed (-6.0f, -12.0f);
        }

        const MeterLevels& levels() const { return MeterTestAccess::levelsOf (*meter); }

        void feed (float peakDb, float rmsDb)
        {
            nowMs += tickMs;
            meter->pushLevels (peakDb, rmsDb);
            if (MeterTestAccess::isTicking (*meter))
                MeterTestAccess::tick (*meter);
        }

        // Its own timer alone, nobody feeding it.
        void tickAlone (double afterMs)
        {
            nowMs += afterMs;
            MeterTestAccess::tick (*meter);
        }

        // The window goes; the meter finds out on one of its next 16 ticks.
        void hide (bool fed)
        {
            screen.setMinimised (true);
            for (int i = 0; i < OnScreenPace::ticksPerCheck; ++i)
                fed ? feed (-6.0f, -12.0f) : tickAlone (tickMs);
        }
    };

    struct HiddenCase
    {
        const char* name;
        int ticks;         // the time hidden, in 16 ms ticks
        bool holdMode;
        float holdDb;      // what the hold shows after them
        float holdAlpha;
    };
}

// The meter held -6 dB (peak) and -12 dB (RMS), its hold set 56 ticks before it was hidden;
// meanwhile its editor fed it -40 / -46 dB, once more when the time had passed.
TEST (MeterHidden, AFedMeterShowsWhatTheTimeHiddenGives)
{
    // The hold was set at 1016 ms; the meter slows at 1896 ms. Its release comes with the first
    // tick at 4016 ms or later (tick 133 after 1896 ms), and 30 ticks of fading take it away.
    const HiddenCase cases[] = {
        { "a second: the levels fell, the hold stands",       63,  false, -6.0f,  1.0f },
        { "143 ticks: the hold released, 11 ticks faded",     143, false, -6.0f,  1.0f - 11.0f / 30.0f },
        { "250 ticks: the hold gone, a new one at the level", 250, false, -40.0f, 1.0f },
        { "250 ticks in hold mode: the maximum stays",        250, true,  -6.0f,  1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FedMeter m;
        if (c.holdMode)
            m.meter->setHoldMode (true);
        m.hide (true);
        EXPECT_FALSE (MeterTestAccess::isTicking (*m.meter)) << "a fed hidden meter ticks on its own";

        const float peak = m.levels().getPeakDb(), rms = m.levels().getRmsDb();
        EXPECT_FLOAT_EQ (peak, -6.0f);
        m.nowMs += c.ticks * tickMs - tickMs;
        m.feed (-40.0f, -46.0f);

        EXPECT_NEAR (m.levels().getPeakDb(), -40.0 + (peak + 40.0) * left (c.ticks, 200.0), 0.01);
        EXPECT_NEAR (m.levels().getRmsDb(), -46.0 + (rms + 46.0) * left (c.ticks, 300.0), 0.01);
        EXPECT_FLOAT_EQ (m.levels().getHoldDb(), c.holdDb);
        EXPECT_NEAR (m.levels().getHoldAlpha(), c.holdAlpha, 1.0e-4);

        // Back on screen, the next feed restarts its timer and repaints it whole: the picture of
        // a full paint.
        m.screen.setMinimised (false);
        m.feed (-40.0f, -46.0f);
        EXPECT_TRUE (MeterTestAccess::isTicking (*m.meter));
        EXPECT_EQ (m.screen.differingFromFullPaint(), 0);
    }
}

TEST (MeterHidden, AMeterNobodyFeedsSinksByItsOwnSlowedTicks)
{
    FedMeter m;
    m.hide (false);
    const float peak = m.levels().getPeakDb(), rms = m.levels().getRmsDb();

    // Four ticks a second: two seconds are 125 ticks of sinking by 5 % of a release step each.
    for (int i = 0; i < 8; ++i)
        m.tickAlone (OnScreenPace::hiddenMs);

    const auto sunk = [] (double db, double timeMs) { return -99.0 + (db + 99.0) * std::pow (1.0 - 0.05 * (1.0 - left (1, timeMs)), 125); };
    EXPECT_NEAR (m.levels().getPeakDb(), sunk (peak, 200.0), 0.01);
    EXPECT_NEAR (m.levels().getRmsDb(), sunk (rms, 300.0), 0.01);
    EXPECT_GT (m.levels().getPeakDb(), -98.5f);   // not yet at the floor
}

//==============================================================================
namespace
{
    // Levels with a history, then either `ticks` ticks one by one (push, tick at each tick's
    // time) or the same ticks caught up at once.
    struct CatchUpCase
    {
        const char* name;
        float startPeak;       // pushed for 20 ticks before, the hold set with the first
        double sinceHoldMs;    // from the hold's setting to the first caught-up tick
        bool fed;
        float peak;            // fed during the ticks
        int ticks;
        bool holdMode;
    };

    void checkCatchUp (const CatchUpCase& c)
    {
        SCOPED_TRACE (c.name);
        MeterLevels oneByOne, atOnce;
        double t = 1000.0;
        for (auto* l : { &oneByOne, &atOnce })
            l->setHoldMode (c.holdMode);

        for (int i = 0; i < 20; ++i, t += tickMs)
            for (auto* l : { &oneByOne, &atOnce })
            {
                l->push (c.startPeak, c.startPeak - 6.0f, i == 0 ? 1000.0 : t);
                l->tick (t);
            }

        // Only the first push set the hold (the same level again is no new maximum).
        const double first = 1000.0 + c.sinceHoldMs;
        for (int i = 0; i < c.ticks; ++i)
        {
            const double at = first + i * tickMs;
            if (c.fed)
                oneByOne.push (c.peak, c.peak - 6.0f, at);
            oneByOne.tick (at);
        }

        const double last = first + (c.ticks - 1) * tickMs;
        if (c.fed)
            atOnce.catchUp (c.peak, c.peak - 6.0f, c.ticks, last);
        else
            atOnce.catchUp (c.ticks, last);

        EXPECT_NEAR (atOnce.getPeakDb(), oneByOne.getPeakDb(), 1.0e-3);
        EXPECT_NEAR (atOnce.getRmsDb(), oneByOne.getRmsDb(), 1.0e-3);
        EXPECT_FLOAT_EQ (atOnce.getHoldDb(), oneByOne.getHoldDb());
        EXPECT_NEAR (atOnce.getHoldAlpha(), oneByOne.getHoldAlpha(), 1.0e-4);
        EXPECT_EQ (atOnce.isHoldReleased(), oneByOne.isHoldReleased());
        EXPECT_EQ (atOnce.showsHoldLine(), oneByOne.showsHoldLine());
    }
}

TEST (MeterLevelsCatchUp, TakesTheTicksItStandsForAsTheyWouldHaveRun)
{
    const CatchUpCase cases[] = {
        { "a falling level",                        -6.0f,  400.0,  true,  -40.0f, 40,   false },
        { "a rising level",                         -40.0f, 400.0,  true,  -3.0f,  5,    false },
        { "over 0 dB, clamped",                     -20.0f, 400.0,  true,  9.0f,   12,   false },
        { "across the release and part of the fade", -6.0f,  2900.0, true,  -12.0f, 15,   false },
        { "the release exactly on a tick",           -6.0f,  2952.0, true,  -12.0f, 4,    false },
        { "a faded hold and a new one",              -6.0f,  2000.0, true,  -20.0f, 200,  false },
        { "several holds in turn",                   -6.0f,  1000.0, true,  -20.0f, 700,  false },
        { "silence after a hold",                    -6.0f,  1000.0, true,  -99.0f, 300,  false },
        { "unfed: sinking, the hold released",       -6.0f,  2500.0, false, 0.0f,   100,  false },
        { "unfed down to the floor",                 -6.0f,  1000.0, false, 0.0f,   2000, false },
        { "hold mode, a higher level",               -20.0f, 4000.0, true,  -10.0f, 20,   true },
        { "hold mode, unfed",                        -20.0f, 4000.0, false, 0.0f,   300,  true },
    };

    for (const auto& c : cases)
        checkCatchUp (c);
}
