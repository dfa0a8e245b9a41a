// Levels in dB and the block meter the processors publish their meters from.
#include "shared/maths/BlockMeter.h"
#include "shared/maths/Decibels.h"
#include "shared/maths/Rounding.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
    // These are fed both as levels and as samples, to check how non-finite input is handled.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // The reference is plain 20·log10 in double, narrowed to float, and it is what the library is
    // held to.
    float db (double linear) { return (float) (20.0 * std::log10 (linear)); }
}

TEST (Levels, LinearToDbWithFloorSilenceAndOverflow)
{
    const struct { float linear, silence, expected, tolerance; } cases[] = {
        { 1.0f,    -100.0f, 0.0f,          0.0f },
        { 0.5f,    -100.0f, db (0.5),      1.0e-5f },
        { 2.0f,    -100.0f, db (2.0),      1.0e-5f },
        { 1.0e-6f, -100.0f, -100.0f,       0.0f },    // -120 dB reads as the floor
        { 0.0f,    -99.0f,  -99.0f,        0.0f },    // silence reads as the caller asks
        { -0.5f,   -100.0f, -100.0f,       0.0f },
        { notANumber, -99.0f,  -99.0f,        0.0f },
        { inf,     -100.0f, db (std::numeric_limits<float>::max()), 1.0e-3f },   // finite
    };

    // Anything at or below the silence level reads as that level: 1e-6 is -120 dB and reads -100.
    // Zero, negative and NaN levels also read as silence, while infinity reads as the dB of
    // float's largest value, which is finite.
    for (const auto& c : cases)
        EXPECT_NEAR (Decibels::levelToDb (c.linear, c.silence), c.expected, c.tolerance) << c.linear;
}

TEST (Levels, DbToGainWithSilenceAtTheFloor)
{
    struct Case { float db, gain; };
    const Case cases[] = {
        { 0.0f, 1.0f }, { 20.0f, 10.0f }, { -20.0f, 0.1f }, { -6.0206f, 0.5f }, { 48.0f, 251.18864f },
        { -99.9f, 1.0115795e-5f },
        { -100.0f, 0.0f }, { -120.0f, 0.0f },   // at or below -100 dB: silence
    };
    // The tolerance scales with the gain, so 48 dB (about 251.19) is checked relatively. At or
    // below -100 dB the gain is exactly 0, yet -99.9 dB still gives a small nonzero gain.
    for (const auto& c : cases)
        EXPECT_NEAR (Decibels::dbToGain (c.db), c.gain, 1.0e-5f * std::max (1.0f, c.gain)) << c.db;
}

TEST (Levels, BlockMeterPeakPerBlockRmsPerWindowOfSquares)
{
    BlockMeter meter (512, -99.0f);
    std::vector<float> left (200, 0.5f), right (200, -0.25f);
    const float* channels[] = { left.data(), right.data() };

    // 400 squares: the window stays open and the RMS keeps its last (initial) value.
    EXPECT_FALSE (meter.measure (channels, 2, 200));
    EXPECT_NEAR (meter.peakDb(), db (0.5), 1.0e-5f);
    // Until a window closes, RMS reads -100 dB, not the meter's -99 silence level.
    EXPECT_EQ (meter.rmsDb(), -100.0f);

    // 800 squares: it closes over all of them; the peak is this block's alone.
    left.assign (200, 0.1f);
    right.assign (200, 0.1f);
    EXPECT_TRUE (meter.measure (channels, 2, 200));
    EXPECT_NEAR (meter.peakDb(), db (0.1), 1.0e-5f);
    // Worked: 200·0.25 + 200·0.0625 + 400·0.01 = 66.5, and 66.5 / 800 = 0.083125, whose square
    // root is about 0.288.
    EXPECT_NEAR (meter.rmsDb(), db (std::sqrt ((200 * 0.25 + 200 * 0.0625 + 400 * 0.01) / 800.0)), 1.0e-4f);

    // Digital silence.
    left.assign (512, 0.0f);
    EXPECT_TRUE (meter.measure (left.data(), 512));
    // An all-zero block reads the silence level given to the constructor, for both peak and RMS.
    EXPECT_EQ (meter.peakDb(), -99.0f);
    EXPECT_EQ (meter.rmsDb(), -99.0f);
}

TEST (Levels, BlockMeterLeavesNonFiniteSamplesOutAndRestartsItsWindow)
{
    BlockMeter meter (512, -100.0f);
    std::vector<float> block (512, 0.5f);
    block[7] = notANumber;
    block[100] = inf;
    block[300] = -inf;

    EXPECT_TRUE (meter.measure (block.data(), 512));
    EXPECT_NEAR (meter.peakDb(), db (0.5), 1.0e-5f);
    // The three non-finite samples are left out of the sum, but the mean is still taken over 512:
    // 509·0.25 / 512 is about 0.2485.
    EXPECT_NEAR (meter.rmsDb(), db (std::sqrt (509 * 0.25 / 512.0)), 1.0e-4f);

    // A restarted window forgets what it had gathered.
    block.assign (256, 1.0f);
    EXPECT_FALSE (meter.measure (block.data(), 256));
    // The 256 gathered squares are dropped, so the next 512 samples at 0.25 give an RMS of exactly
    // 0.25 instead of a mix with the 1.0 samples.
    meter.restartWindow();
    block.assign (512, 0.25f);
    EXPECT_TRUE (meter.measure (block.data(), 512));
    EXPECT_NEAR (meter.rmsDb(), db (0.25), 1.0e-4f);
}

TEST (Levels, RoundingTakesHalvesToEven)
{
    const struct { double x; int expected; } cases[] = {
        { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 }, { -1.5, -2 }, { 2.4999, 2 }, { 2.5001, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (roundHalfEven (c.x), c.expected) << c.x;
}
