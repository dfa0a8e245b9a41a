// The pair's gain ramp: 0.15 s linear in dB, approximate target comparison, jump requests.
#include "gainpair/link/DbSmoother.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Samples until the smoother stops ramping.
    int rampLength (DbSmoother& s)
    {
        int n = 0;
        // The cap stops the test from hanging if a smoother never reports that it has settled.
        while (s.isSmoothing() && n < 1000000)
        {
            s.getNextValue();
            ++n;
        }
        return n;
    }
}

TEST (DbSmoother, RampLengthFollowsTheSampleRate)
{
    struct Case { double sampleRate; int steps; };
    // Steps are 0.15 s of samples: 48000 gives 7200, and 22050 gives 3307.5, which is counted as
    // 3307.
    const Case cases[] = { { 44100.0, 6615 }, { 48000.0, 7200 }, { 96000.0, 14400 }, { 88200.0, 13230 }, { 22050.0, 3307 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        DbSmoother s;
        s.setSampleRate (c.sampleRate);
        s.setCurrentAndTargetValue (0.0f);
        s.setTargetValue (6.0f);
        EXPECT_EQ (rampLength (s), c.steps);
        EXPECT_EQ (s.getCurrentValue(), 6.0f);
    }

    DbSmoother fresh;
    // A smoother with no sample rate set uses 6615 steps, the 44100 Hz count.
    EXPECT_EQ (fresh.getRampSteps(), 6615);
}

TEST (DbSmoother, RampIsLinearInDbAndLandsOnTheTarget)
{
    DbSmoother s;
    s.setSampleRate (48000.0);
    s.setCurrentAndTargetValue (0.0f);
    s.setTargetValue (6.0f);

    // Each step adds 6/7200 dB, so sample 3600 is 3.0 dB; the tolerance allows for float
    // accumulation.
    for (int i = 1; i <= 7200; ++i)
    {
        const float v = s.getNextValue();
        ASSERT_NEAR (v, 6.0f * (float) i / 7200.0f, 1.0e-3f) << "sample " << i;
    }
    // The final step lands exactly on the target, not merely near it.
    EXPECT_EQ (s.getCurrentValue(), 6.0f);
    EXPECT_FALSE (s.isSmoothing());
}

TEST (DbSmoother, NearlyTheSameTargetKeepsTheRampRunning)
{
    struct Case { const char* what; float newTarget; int remaining; };
    const Case cases[] = {
        { "the same target", 6.0f, 7200 - 1000 },
        { "one float step above", std::nextafter (6.0f, 7.0f), 7200 - 1000 },
        { "one float step below", std::nextafter (6.0f, 5.0f), 7200 - 1000 },
        { "a real change", 6.01f, 7200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DbSmoother s;
        s.setSampleRate (48000.0);
        s.setCurrentAndTargetValue (0.0f);
        s.setTargetValue (6.0f);
        for (int i = 0; i < 1000; ++i)
            s.getNextValue();

        // After 1000 of 7200 steps, a target approximately equal to 6 leaves 6200 steps to go,
        // while 6.01 restarts a full 7200-step ramp.
        s.setTargetValue (c.newTarget);
        EXPECT_EQ (rampLength (s), c.remaining);
    }
}

TEST (DbSmoother, ApproximateComparison)
{
    struct Case { float a, b; bool equal; };
    // Values one float step apart count as equal, and so does the subnormal 1e-39 against 0.
    // 48.001 and 1e-6 are real differences. Infinity equals only itself.
    const Case cases[] = {
        { 0.0f, 0.0f, true },
        { 0.0f, 1.0e-39f, true },
        { 48.0f, std::nextafter (48.0f, 49.0f), true },
        { -48.0f, std::nextafter (-48.0f, 0.0f), true },
        { 48.0f, 48.001f, false },
        { 0.0f, 1.0e-6f, false },
        { INFINITY, INFINITY, true },
        { INFINITY, 1.0e38f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ (DbSmoother::approximatelyEqual (c.a, c.b), c.equal);
        // Each pair is checked both ways round, so the comparison must be symmetric.
        EXPECT_EQ (DbSmoother::approximatelyEqual (c.b, c.a), c.equal);
    }
}

TEST (DbSmoother, JumpRequestWaitsForTheAudioThread)
{
    DbSmoother s;
    s.setCurrentAndTargetValue (0.0f);
    s.setTargetValue (12.0f);
    // One step leaves the ramp toward 12 dB running when the jump is requested.
    s.getNextValue();

    s.requestJump (-6.0f);
    EXPECT_TRUE (s.hasPendingJump());
    EXPECT_TRUE (s.isSmoothing());   // nothing touched until the audio thread applies it

    // Applying the jump sets both current and target and ends the ramp.
    s.applyPendingJump();
    EXPECT_FALSE (s.hasPendingJump());
    EXPECT_FALSE (s.isSmoothing());
    EXPECT_EQ (s.getCurrentValue(), -6.0f);
    EXPECT_EQ (s.getTargetValue(), -6.0f);

    s.applyPendingJump();   // a request is applied once
    EXPECT_EQ (s.getCurrentValue(), -6.0f);
}
