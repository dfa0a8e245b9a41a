// What a meter asks to have repainted as its levels move: only the parts that moved, giving the
// picture a full paint gives, and nothing while it is not on screen.
#include "MeterTestUtils.h"
#include "common/RecordingScreen.h"

#include <gtest/gtest.h>

using namespace MeterTest;

namespace
{
    struct Step
    {
        const char* name;
        float peakDb, rmsDb;
        int ticks;
        double clockJumpMs;    // before the first tick
        bool movesNothing;     // no tick of the step asks for a repaint
    };

    // Each tick pushes the step's levels. The clip strips, the low zone, the hold line's release
    // and fade and the read-out's text and colours all change along the way.
    const Step steps[] = {
        { "a first level",                      -20.0f, -99.0f, 1, 0.0, false },
        { "the same levels again",              -20.0f, -99.0f, 3, 0.0, true },
        { "rising",                             -6.0f,  -12.0f, 1, 0.0, false },
        { "over 0 dB",                          2.0f,   1.0f,   1, 0.0, false },
        { "down to the low zone",               -80.0f, -90.0f, 2, 0.0, false },
        { "the hold released, fading out",      -80.0f, -90.0f, 31, 3000.0, false },
        { "silence",                            -99.0f, -99.0f, 150, 0.0, false },
        { "silence, settled",                   -99.0f, -99.0f, 3, 0.0, true },
    };
}

TEST (MeterRepaints, OnlyWhatMovedAndTheSamePictureAsAFullPaint)
{
    double nowMs = 1000.0;
    auto meter = makeMeter (60, 300);
    meter->setScalePosition (0);
    meter->setLabel ("OUT");
    setInstantBallistics (*meter, 100.0f);   // the widest glow around the lit rows
    MeterTestAccess::setClock (*meter, [&] { return nowMs; });
    RecordingScreen screen (*meter);

    // The moving parts lie on the bar (and a pixel beside it) and the read-out; the caption and
    // the scale never move.
    const auto g = geometryOf (*meter, 0);
    juce::RectangleList<int> movingArea (g.barArea.getSmallestIntegerContainer().expanded (1, 3));
    movingArea.add (g.readoutArea.getSmallestIntegerContainer().expanded (1));

    // The first change it sees on screen repaints it whole once.
    meter->pushLevels (-99.0f, -99.0f);
    MeterTestAccess::tick (*meter);
    screen.paintPending();

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        nowMs += step.clockJumpMs;

        for (int i = 0; i < step.ticks; ++i)
        {
            meter->pushLevels (step.peakDb, step.rmsDb);
            MeterTestAccess::tick (*meter);
            nowMs += 16.0;

            if (step.movesNothing)
                EXPECT_TRUE (screen.pending().isEmpty()) << "tick " << i;

            EXPECT_EQ (screen.pendingOutside (movingArea), "") << "tick " << i;
            ASSERT_EQ (screen.differingFromFullPaint(), 0) << "tick " << i;
        }
    }
}

TEST (MeterRepaints, NothingWhileNotOnScreenThenWhatChangedMeanwhile)
{
    auto meter = makeMeter (60, 300);
    setInstantBallistics (*meter);
    RecordingScreen screen (*meter);

    screen.setMinimised (true);
    for (float db : { -30.0f, -12.0f, -3.0f, -40.0f })
    {
        meter->pushLevels (db, db - 6.0f);
        MeterTestAccess::tick (*meter);
    }
    EXPECT_TRUE (screen.pending().isEmpty());

    // Back on screen the window system shows it afresh; from then on, the picture of a full paint.
    screen.setMinimised (false);
    screen.paintAll();
    for (float db : { -20.0f, -6.0f, -50.0f })
    {
        meter->pushLevels (db, db - 6.0f);
        MeterTestAccess::tick (*meter);
        EXPECT_FALSE (screen.pending().isEmpty());
        EXPECT_EQ (screen.differingFromFullPaint(), 0);
    }
}

