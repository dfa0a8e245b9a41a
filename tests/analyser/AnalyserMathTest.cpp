// The analyser's arithmetic: ring reading, correlation and balance, dots, scope mapping,
// image triangle, display layout and window sizes.
#include "wendrax/editor/AnalyserLook.h"
#include "wendrax/editor/AnalyserMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using namespace AnalyserMath;
    using R = juce::Rectangle<int>;
    using P = juce::Point<int>;

    // Non-finite inputs for the ring, dot, scope and correlation cases, which check that such
    // samples are skipped rather than carried into sums, lists or positions.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    std::vector<float> constant (int n, float v) { return std::vector<float> ((size_t) n, v); }

    // Returns amplitude × sin(0.05 i + phase), one cycle every 2π / 0.05 ≈ 126 samples. Two calls
    // with the same arguments give identical buffers, which is how a mono pair is built.
    std::vector<float> sine (int n, float amplitude, float phase = 0.0f)
    {
        std::vector<float> v ((size_t) n);
        for (int i = 0; i < n; ++i)
            v[(size_t) i] = amplitude * std::sin (0.05f * (float) i + phase);
        return v;
    }

    // Takes the vector by value and returns the scaled copy. k = -1 gives the anti-phase partner;
    // k = 0.5 gives a right channel 6 dB under the left.
    std::vector<float> scaled (std::vector<float> v, float k)
    {
        for (auto& x : v)
            x *= k;
        return v;
    }

    // The expected point at an angle measured clockwise from straight up: 0 degrees points up, +45
    // leans right. y is subtracted because screen y grows downward. With the centre at (300, 300),
    // 90 degrees at 286 gives (586, 300).
    juce::Point<float> polar (ScopeGeometry g, float degrees, float distance)
    {
        const float t = juce::degreesToRadians (degrees);
        return { g.cx + std::sin (t) * distance, g.cy - std::cos (t) * distance };
    }

    void expectNear (juce::Point<float> actual, juce::Point<float> expected, float tolerance = 1.0e-3f)
    {
        EXPECT_NEAR (actual.x, expected.x, tolerance);
        EXPECT_NEAR (actual.y, expected.y, tolerance);
    }
}

//==============================================================================
TEST (AnalyserReading, FramesToReadFollowTheRunningCounts)
{
    // read is the reader's running count and stored the writer's; the expected span is { first
    // frame, count }. Up to 8192 frames of backlog are read whole. Beyond that the reader restarts
    // 4096 frames behind the writer: 8193 gives first 8193 - 4096 = 4097, and 21000 gives 16904. A
    // stored count below read yields { stored, 0 }.
    const struct { const char* name; juce::uint64 read, stored; FrameSpan expected; } cases[] = {
        { "nothing written", 0, 0, { 0, 0 } },
        { "one block", 100, 612, { 100, 512 } },
        { "across the ring's end", 16000, 16500, { 16000, 500 } },
        { "exactly the largest backlog", 0, 8192, { 0, 8192 } },
        { "one frame more restarts behind the writer", 0, 8193, { 4097, 4096 } },
        { "a whole ring between two ticks", 1000, 1000 + 16384, { 1000 + 16384 - 4096, 4096 } },
        { "more than a ring", 1000, 21000, { 16904, 4096 } },
        { "far into the count", (1ull << 40), (1ull << 40) + 300, { (1ull << 40), 300 } },
        { "a count behind the reader reads nothing", 500, 400, { 400, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (framesToRead (c.read, c.stored), c.expected) << c.name;
}

// latestFrames (stored, n) is the newest n frames, or all of them when fewer exist: 10000 - 512 =
// 9488.
TEST (AnalyserReading, LatestFramesAndOverrunOfACopy)
{
    EXPECT_EQ (latestFrames (100, 512), (FrameSpan { 0, 100 }));
    EXPECT_EQ (latestFrames (10000, 512), (FrameSpan { 9488, 512 }));
    EXPECT_EQ (latestFrames (0, 512), (FrameSpan { 0, 0 }));

    // framesOverrun counts copied frames the writer had overwritten by the time its count reached
    // started, in a ring of 16384. The cases fit started - 16384 - first, clipped to 0..count:
    // 30000 - 16384 - 10000 = 3616, 16385 gives 1, and 90000 clips to the whole 4096.
    const struct { FrameSpan copied; juce::uint64 started; int lost; } cases[] = {
        { { 0, 512 }, 512, 0 },
        { { 0, 512 }, 16384, 0 },          // the writer reached the copy's first frame, not past it
        { { 0, 512 }, 16385, 1 },          // ...and one frame past it
        { { 10000, 4096 }, 30000, 3616 },
        { { 10000, 4096 }, 90000, 4096 },  // all of it replaced
        { { 10000, 0 }, 90000, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (framesOverrun (c.copied, c.started, 16384), c.lost) << c.copied.first << " + " << c.copied.count;
}

//==============================================================================
TEST (AnalyserCorrelation, OneTickOfCorrelationAndBalance)
{
    // Per-tick glide factors, exp(-1 / (60 × seconds)): 0.15 s is 9 ticks, about 0.895, and 0.4 s
    // is 24 ticks, about 0.959.
    const float cc = releaseCoefficient (0.15f), pc = releaseCoefficient (0.4f);
    // A non-zero start keeps a glide toward zero, a glide toward a target and an untouched state
    // distinguishable.
    const Correlation start { 0.5f, -0.25f };
    constexpr int n = correlationFrames;

    auto withInfinities = sine (n, 0.5f);
    auto rightOfBurst = withInfinities;
    // Frames 0, 3, 6 and so on get +inf for even i and -inf for odd i. rightOfBurst zeroes those
    // same frames, and zero frames add nothing to the sums.
    for (int i = 0; i < n; i += 3)
    {
        withInfinities[(size_t) i] = (i % 2 == 0) ? inf : -inf;
        rightOfBurst[(size_t) i] = 0.0f;   // a frame with one bad sample is skipped whole
    }

    // One NaN, passed as both channels, so only frame 7 should drop out.
    auto nanLeft = sine (n, 0.5f);
    nanLeft[7] = notANumber;

    const struct
    {
        const char* name;
        std::vector<float> left, right;
        float correlation, balance;   // the measured values the tick glides toward
        // glidesToZero means the tick measured nothing usable and each value is multiplied by its
        // factor; unchanged means no finite frame, so the state must stay bit-exact.
        bool glidesToZero = false, unchanged = false;
    } cases[] = {
        { "mono", sine (n, 0.5f), sine (n, 0.5f), 1.0f, 0.0f },
        { "anti-phase", sine (n, 0.5f), scaled (sine (n, 0.5f), -1.0f), -1.0f, 0.0f },
        { "right only keeps the correlation", constant (n, 0.0f), sine (n, 0.5f), start.correlation, 1.0f },
        { "left only", sine (n, 0.5f), constant (n, 0.0f), start.correlation, -1.0f },
        { "silence", constant (n, 0.0f), constant (n, 0.0f), 0.0f, 0.0f, true },
        { "near silence", sine (n, 1.0e-4f), sine (n, 1.0e-4f), 0.0f, 0.0f, true },
        { "infinities are skipped", withInfinities, withInfinities, 1.0f, 0.0f },
        { "NaN in one channel skips the frame", nanLeft, nanLeft, 1.0f, 0.0f },
        { "loud finite samples are summed in double", sine (n, 1.0e20f), sine (n, 1.0e20f), 1.0f, 0.0f },
        { "nothing finite measures nothing", constant (n, inf), constant (n, -inf), 0.0f, 0.0f, false, true },
    };

    for (const auto& c : cases)
    {
        // Each case starts from the same state, so one case cannot leak into the next.
        auto state = start;
        updateCorrelation (state, sumFiniteFrames (c.left.data(), c.right.data(), n), cc, pc);

        if (c.unchanged)
        {
            EXPECT_EQ (state.correlation, start.correlation) << c.name;
            EXPECT_EQ (state.balance, start.balance) << c.name;
        }
        else if (c.glidesToZero)
        {
            // Silence and near silence decay toward 0. For the correlation that is 0.5 × cc ≈
            // 0.447 after one tick.
            EXPECT_FLOAT_EQ (state.correlation, start.correlation * cc) << c.name;
            EXPECT_FLOAT_EQ (state.balance, start.balance * pc) << c.name;
        }
        else
        {
            // The one-pole step is new = c × old + (1 - c) × target. For mono, 0.895 × 0.5 + 0.105
            // × 1 ≈ 0.552. When only one channel sounds, the target correlation is the previous
            // value, so it stays at 0.5.
            EXPECT_NEAR (state.correlation, cc * start.correlation + (1.0f - cc) * c.correlation, 1.0e-5f) << c.name;
            EXPECT_NEAR (state.balance, pc * start.balance + (1.0f - pc) * c.balance, 1.0e-5f) << c.name;
        }
    }

    // The frames around a burst count as if the burst's frames were not there.
    const auto burst = sumFiniteFrames (withInfinities.data(), withInfinities.data(), n);
    const auto clean = sumFiniteFrames (rightOfBurst.data(), rightOfBurst.data(), n);
    // ceil(n / 3) frames hold an infinity, which is (n + 2) / 3 in integers. For 9 frames, frames
    // 0, 3 and 6 go and 6 remain.
    EXPECT_EQ (burst.frames, n - (n + 2) / 3);
    // The sums match the zeroed copy exactly, so a skipped frame leaves no trace in the ll sum.
    EXPECT_DOUBLE_EQ (burst.ll, clean.ll);
}

TEST (AnalyserCorrelation, SettlesAndRecoversAfterABurstOfInfinities)
{
    // After 300 ticks the start's weight is 0.895^300, about e^-33, so the state equals the
    // measured values.
    const float cc = releaseCoefficient (0.15f), pc = releaseCoefficient (0.15f);
    const auto mono = sine (correlationFrames, 0.3f);
    const auto right = scaled (mono, 0.5f);
    const auto burst = constant (correlationFrames, inf);

    Correlation state;
    for (int tick = 0; tick < 300; ++tick)
        updateCorrelation (state, sumFiniteFrames (mono.data(), right.data(), correlationFrames), cc, pc);

    EXPECT_NEAR (state.correlation, 1.0f, 1.0e-4f);
    // Balance is (right power - left power) / (sum). With right at half amplitude, powers 0.25 and
    // 1 give (0.25 - 1) / 1.25 = -0.6.
    EXPECT_NEAR (state.balance, (0.25f - 1.0f) / (0.25f + 1.0f), 1.0e-4f);

    const auto settled = state;
    // An all-infinite tick must not touch the state, and the next finite tick must still give
    // finite values, so no NaN stays lodged.
    updateCorrelation (state, sumFiniteFrames (burst.data(), burst.data(), correlationFrames), cc, pc);
    EXPECT_EQ (state.correlation, settled.correlation);
    EXPECT_EQ (state.balance, settled.balance);

    // The first tick after the burst measures the signal again.
    updateCorrelation (state, sumFiniteFrames (mono.data(), right.data(), correlationFrames), cc, pc);
    EXPECT_TRUE (std::isfinite (state.correlation) && std::isfinite (state.balance));
    EXPECT_NEAR (state.correlation, 1.0f, 1.0e-4f);
}

TEST (AnalyserCorrelation, ReleaseTimesGiveTheTickFactors)
{
    EXPECT_FLOAT_EQ (releaseCoefficient (0.15f), std::exp (-1.0f / 9.0f));
    EXPECT_FLOAT_EQ (releaseCoefficient (1.0f), std::exp (-1.0f / 60.0f));
    EXPECT_FLOAT_EQ (releaseCoefficient (5.0f), std::exp (-1.0f / 300.0f));
}

//==============================================================================
TEST (AnalyserDots, CandidatesPerTickFollowTheDensity)
{
    // The expected target is 512 × density, clamped to 64..1024, with NaN falling to 64. The step
    // is max(1, frames / target), and the dot count is ceil(frames / step). For 0.2: target 102
    // (102.4 truncated), step 1000 / 102 = 9, ceil(1000 / 9) = 112. For 1.5: 4096 / 768 = 5, and
    // ceil(819.2) = 820.
    const struct { float density; int target; int frames; int dots; } cases[] = {
        { 1.0f, 512, 1024, 512 },     // every second frame
        { 1.0f, 512, 700, 700 },      // every frame
        { 0.1f, 64, 1000, 67 },       // at least 64: step 15
        { 0.2f, 102, 1000, 112 },     // step 9
        { 1.5f, 768, 4096, 820 },     // step 5
        { 2.0f, 1024, 4096, 1024 },
        { 2.0f, 1024, 2047, 2047 },   // the most a tick can add: 2u - 1
        { 3.0f, 1024, 8192, 1024 },   // at most 1024
        { notANumber, 64, 640, 64 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (dotTarget (c.density), c.target) << c.density;

        // Each left value names its source frame, so dots[k].left shows which frame was picked.
        // The constant right of -0.1 keeps every frame above the silence cut.
        std::vector<float> left ((size_t) c.frames), right ((size_t) c.frames);
        for (int i = 0; i < c.frames; ++i)
        {
            left[(size_t) i] = 0.1f + (float) i;
            right[(size_t) i] = -0.1f;
        }

        std::vector<ScopeDot> dots;
        addDots (dots, left.data(), right.data(), c.frames, c.density);
        ASSERT_EQ ((int) dots.size(), c.dots) << c.density << " x " << c.frames;

        // Recomputed the way the expected counts were derived, so dot k must come from frame k ×
        // step.
        const int step = std::max (1, c.frames / c.target);
        for (size_t k = 0; k < dots.size(); ++k)
        {
            ASSERT_EQ (dots[k].left, left[k * (size_t) step]);
            ASSERT_EQ (dots[k].alpha, 1.0f);
        }
    }
}

TEST (AnalyserDots, NearSilenceAndNonFiniteFramesGiveNoDot)
{
    // Frames 0, 1 and 6 are too quiet and frames 3 to 5 hold a non-finite sample. Frame 2 passes,
    // so the silence cut lies between frame 1's (3e-4, 0) and frame 2's (2.3e-4, 2.3e-4).
    // Anti-phase frame 7 is kept.
    const float left[] = { 1.0e-4f, 3.0e-4f, 2.3e-4f, inf, 0.5f, notANumber, 0.0f, -0.5f };
    const float right[] = { 2.0e-4f, 0.0f, 2.3e-4f, 0.5f, -inf, 0.5f, 0.0f, 0.5f };

    std::vector<ScopeDot> dots;
    addDots (dots, left, right, 8, 1.0f);

    ASSERT_EQ (dots.size(), 2u);
    EXPECT_EQ (dots[0].left, 2.3e-4f);
    EXPECT_EQ (dots[1].left, -0.5f);
}

// 10000 old dots plus 512 new ones are trimmed from the front. The front left of 272 means 272
// were dropped, so the list holds 9728 + 512 = 10240 dots.
TEST (AnalyserDots, FullListsLoseTheirOldestDotsFirstAndFadedDotsGo)
{
    std::vector<ScopeDot> dots;
    for (int i = 0; i < 10000; ++i)
        dots.push_back ({ (float) i, 0.0f, 0.5f });

    const auto fresh = constant (512, 0.25f);
    addDots (dots, fresh.data(), fresh.data(), 512, 1.0f);

    // dots[maxDots - 513] is the last old dot, the one just before the 512 new ones.
    ASSERT_EQ ((int) dots.size(), maxDots);
    EXPECT_EQ (dots.front().left, 272.0f);
    EXPECT_EQ (dots[maxDots - 513].left, 9999.0f);
    EXPECT_EQ (dots.back().left, 0.25f);

    // fadeDots multiplies each alpha by the factor and drops dots falling under a cut between
    // 0.015 and 0.025: 0.05 becomes 0.025 and stays, while 0.03 becomes 0.015 and goes. Survivors
    // keep their order.
    std::vector<ScopeDot> fading { { 1, 0, 1.0f }, { 2, 0, 0.05f }, { 3, 0, 0.03f }, { 4, 0, 0.5f } };
    fadeDots (fading, 0.5f);
    ASSERT_EQ (fading.size(), 3u);
    EXPECT_EQ (fading[0].left, 1.0f);
    EXPECT_EQ (fading[1].left, 2.0f);
    EXPECT_EQ (fading[1].alpha, 0.025f);
    EXPECT_EQ (fading[2].left, 4.0f);
}

//==============================================================================
TEST (AnalyserScope, PairsMapToTheirPlaceAndLevel)
{
    // db turns decibels into amplitude; up is the point straight above the centre at that fraction
    // of the radius.
    const ScopeGeometry g { 300.0f, 300.0f, 286.0f };
    const auto db = [] (float level) { return std::pow (10.0f, level / 20.0f); };
    const auto up = [&] (float fraction) { return juce::Point<float> (300.0f, 300.0f - fraction * 286.0f); };

    // The cases expect distance = (60 + level dB + 20 log10 zoom) / 60 × radius, clamped to
    // 0..radius, with level = rms of the pair: right only is -3.0103 dB. The angle follows atan2(R
    // - L, L + R): (0.2, 1) gives 33.7 degrees. Zoom 4 adds 12.04 dB, so -72 dB lands 0.04 / 60 of
    // the radius out. 3e38 would overflow float if squared, yet must sit on the ring.
    const struct { const char* name; float left, right, zoom; juce::Point<float> expected; } cases[] = {
        { "0 dB mono on the outer ring", 1.0f, 1.0f, 1.0f, up (1.0f) },
        { "-30 dB on the middle ring", db (-30.0f), db (-30.0f), 1.0f, up (0.5f) },
        { "-60 dB at the centre", db (-60.0f), db (-60.0f), 1.0f, up (0.0f) },
        { "louder than 0 dB stays on the ring", 4.0f, 4.0f, 1.0f, up (1.0f) },
        { "a negated pair lands on the same point", -db (-30.0f), -db (-30.0f), 1.0f, up (0.5f) },
        { "right only leans 45 degrees right", 0.0f, 1.0f, 1.0f, polar (g, 45.0f, (60.0f - 3.0103f) / 60.0f * 286.0f) },
        { "left only leans 45 degrees left", 1.0f, 0.0f, 1.0f, polar (g, -45.0f, (60.0f - 3.0103f) / 60.0f * 286.0f) },
        { "anti-phase on the baseline, left", 1.0f, -1.0f, 1.0f, { 14.0f, 300.0f } },
        { "anti-phase on the baseline, right", -1.0f, 1.0f, 1.0f, { 586.0f, 300.0f } },
        { "zoom 4: -72 dB next to the centre", db (-72.0f), db (-72.0f), 4.0f, up ((60.0f - 72.0f + 12.0412f) / 60.0f) },
        { "zoom 4: -12 dB reaches the outer ring", db (-12.0f), db (-12.0f), 4.0f, up (1.0f) },
        { "zoom 0.5: +6 dB reaches the outer ring", 2.0f, 2.0f, 0.5f, up (1.0f) },
        { "zoom 0.5: 0 dB stays inside", 1.0f, 1.0f, 0.5f, up ((60.0f - 6.0206f) / 60.0f) },
        { "below 1e-6 at the centre", 5.0e-7f, 5.0e-7f, 4.0f, up (0.0f) },
        { "huge finite samples stay on the plot", 3.0e38f, 3.0e38f, 4.0f, up (1.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectNear (mapToScope (c.left, c.right, c.zoom, g), c.expected, 2.0e-2f);
    }

    // A pair and its negation are one point.
    expectNear (mapToScope (-0.3f, 0.1f, 1.0f, g), mapToScope (0.3f, -0.1f, 1.0f, g));
}

TEST (AnalyserScope, DotOpacityRisesWithLevelUpToTheLayerBrightness)
{
    // The first two arguments multiply, and the third raises the factor from 0.25 at 0 to 0.65 at
    // 0.1. The result is capped at the brightness and floored at 0.03.
    EXPECT_FLOAT_EQ (dotOpacity (1.0f, 0.88f, 0.0f), 0.22f);      // 0.88 x 0.25
    EXPECT_FLOAT_EQ (dotOpacity (1.0f, 0.88f, 0.5f), 0.88f);      // capped at the brightness
    EXPECT_FLOAT_EQ (dotOpacity (0.05f, 0.3f, 0.01f), 0.03f);     // never below 0.03
    EXPECT_FLOAT_EQ (dotOpacity (0.5f, 0.6f, 0.1f), 0.5f * 0.6f * 0.65f);
}

TEST (AnalyserScope, EnvelopeKeepsEachDirectionsFarthestFadedReach)
{
    // One bin per degree from the left baseline (bin 0) to straight up (90). 90 + 33.7 floors to
    // bin 123.
    const ScopeGeometry g { 300.0f, 300.0f, 286.0f };

    const auto empty = envelopeReach ({}, 1.0f, g);
    for (float v : empty)
        ASSERT_EQ (v, 0.0f);

    // With no dots the outline is a half circle of radius 2 joined to the baseline's ends.
    const auto outline = envelopePath (empty, g).getBounds();
    // An empty reach gives a 2-pixel half circle above the centre (top 298) joined to the baseline
    // ends cx ± radius, at 14 and 586.
    EXPECT_NEAR (outline.getX(), 14.0f, 1.0e-3f);
    EXPECT_NEAR (outline.getRight(), 586.0f, 1.0e-3f);
    EXPECT_NEAR (outline.getY(), 298.0f, 1.0e-3f);
    EXPECT_NEAR (outline.getBottom(), 300.0f, 1.0e-3f);

    // Each bin keeps the largest distance × alpha: the half-faded full-level dot reaches 143, and
    // the -20 dB dot at 190.7 beats it. The 1e-7 dot maps to the centre and adds no reach.
    const std::vector<ScopeDot> dots {
        { 1.0f, 1.0f, 0.5f },     // straight up at full level, half faded
        { 0.1f, 0.1f, 1.0f },     // straight up, nearer (-20 dB: 2/3 of the radius)
        { 0.2f, 1.0f, 1.0f },     // 33.7 degrees right: bin 123
        { 1.0f, -1.0f, 1.0f },    // anti-phase, on the baseline at the left end
        { 1.0e-7f, 0.0f, 1.0f },  // too quiet for the envelope
    };

    const auto reach = envelopeReach (dots, 1.0f, g);
    EXPECT_NEAR (reach[90], 286.0f * 2.0f / 3.0f, 1.0e-2f);   // beats 0.5 x 286
    EXPECT_NEAR (reach[123], (60.0f + 20.0f * std::log10 (std::sqrt (0.52f))) / 60.0f * 286.0f, 2.0e-2f);
    EXPECT_NEAR (reach[0], 286.0f, 1.0e-2f);

    int nonEmpty = 0;
    for (float v : reach)
        nonEmpty += v > 0.0f ? 1 : 0;
    EXPECT_EQ (nonEmpty, 3);
}

//==============================================================================
TEST (AnalyserTriangle, WidthAsymmetryAndRotationShapeTheWedge)
{
    // Radius 100, so each full edge is 85, 0.85 of it.
    const ScopeGeometry g { 300.0f, 300.0f, 100.0f };
    const juce::Point<float> apex (300.0f, 300.0f);

    // The half angle is 0.45 × width up to 100 %, then 45 + (width - 100) × 45 / 400: 200 gives
    // 56.25 and 150 gives 50.625. Asymmetry a shrinks one side's angle by a / 90 and moves the
    // other toward 90 degrees by the same share. That outer edge's length shrinks by a / 90: a =
    // 45 gives -67.5 at 42.5 and 22.5 at 85. Rotation adds to both angles.
    const struct { const char* name; float width, asymmetry, rotation; float leftAngle, leftLength, rightAngle, rightLength; } cases[] = {
        { "100 %: 45 degrees each side", 100.0f, 0.0f, 0.0f, -45.0f, 85.0f, 45.0f, 85.0f },
        { "0 %: a line up the centre", 0.0f, 0.0f, 0.0f, 0.0f, 85.0f, 0.0f, 85.0f },
        { "50 %", 50.0f, 0.0f, 0.0f, -22.5f, 85.0f, 22.5f, 85.0f },
        { "200 %", 200.0f, 0.0f, 0.0f, -56.25f, 85.0f, 56.25f, 85.0f },
        { "500 %: flat on the baseline", 500.0f, 0.0f, 0.0f, -90.0f, 85.0f, 90.0f, 85.0f },
        { "asymmetry 45", 100.0f, 45.0f, 0.0f, -67.5f, 42.5f, 22.5f, 85.0f },
        { "asymmetry -45", 100.0f, -45.0f, 0.0f, -22.5f, 85.0f, 67.5f, 42.5f },
        // One edge shrinks to the apex; the other stands where the formula puts it (straight up).
        { "asymmetry 90", 100.0f, 90.0f, 0.0f, -90.0f, 0.0f, 0.0f, 85.0f },
        { "asymmetry -90", 100.0f, -90.0f, 0.0f, 0.0f, 85.0f, 90.0f, 0.0f },
        { "rotation turns both edges", 100.0f, 0.0f, 30.0f, -15.0f, 85.0f, 75.0f, 85.0f },
        { "rotation with asymmetry", 150.0f, -30.0f, -20.0f, -(2.0f / 3.0f) * 50.625f - 20.0f, 85.0f,
          (90.0f - 50.625f) / 3.0f + 50.625f - 20.0f, 85.0f * 2.0f / 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto t = imageTriangle (c.width, c.asymmetry, c.rotation, g);
        expectNear (t.apex, apex);
        expectNear (t.leftEnd, polar (g, c.leftAngle, c.leftLength));
        expectNear (t.rightEnd, polar (g, c.rightAngle, c.rightLength));
        expectNear (t.rotationEnd, polar (g, c.rotation, 85.0f));
    }

    // The cases fit min(4.5 × alpha, 0.9).
    const struct { float alpha, lines; } opacities[] = { { 0.0f, 0.0f }, { 0.1f, 0.45f }, { 0.15f, 0.675f }, { 0.2f, 0.9f }, { 0.5f, 0.9f } };
    for (const auto& o : opacities)
        EXPECT_FLOAT_EQ (triangleLineOpacity (o.alpha), o.lines) << o.alpha;
}

//==============================================================================
TEST (AnalyserLayout, DisplayBoxesAndBars)
{
    // The scope is width / 2 + 4 tall (304 for 600), but at most height - 72. Each bar is 32 tall,
    // with 4-pixel gaps: 304 + 4 = 308, and 308 + 36 = 344.
    const struct { int w, h; R scope, corr, pan; } cases[] = {
        { 600, 400, { 0, 0, 600, 304 }, { 0, 308, 600, 32 }, { 0, 344, 600, 32 } },
        { 900, 600, { 0, 0, 900, 454 }, { 0, 458, 900, 32 }, { 0, 494, 900, 32 } },
        // Wider than twice the height less 152: the scope gives way and the bars sit at the bottom.
        { 800, 400, { 0, 0, 800, 328 }, { 0, 332, 800, 32 }, { 0, 368, 800, 32 } },
    };

    for (const auto& c : cases)
    {
        const auto l = displayLayout (c.w, c.h);
        EXPECT_EQ (l.scope, c.scope) << c.w << " x " << c.h;
        EXPECT_EQ (l.corrBox, c.corr) << c.w << " x " << c.h;
        EXPECT_EQ (l.panBox, c.pan) << c.w << " x " << c.h;
    }

    const auto s = scopeGeometry ({ 0, 0, 600, 304 });
    EXPECT_EQ (s.cx, 300.0f);
    EXPECT_EQ (s.cy, 300.0f);
    EXPECT_EQ (s.radius, 286.0f);

    // Top 308 + 16 = 324, and a 30-pixel margin each side leaves 540. valueX maps -1..1 linearly:
    // 30 + (v + 1) / 2 × 540.
    const auto b = barGeometry (600, 308);
    EXPECT_EQ (b.top, 324.0f);
    EXPECT_EQ (b.width, 540.0f);
    EXPECT_EQ (b.centre, 300.0f);
    EXPECT_EQ (b.valueX (-1.0f), 30.0f);
    EXPECT_EQ (b.valueX (1.0f), 570.0f);

    EXPECT_EQ (correlationColour (1.0f), AnalyserColours::green.withAlpha ((juce::uint8) 0xcc));
    EXPECT_EQ (correlationColour (-1.0f), AnalyserColours::red.withAlpha ((juce::uint8) 0xcc));
    EXPECT_EQ (correlationColour (0.0f), AnalyserColours::gold.withAlpha ((juce::uint8) 0xcc));
}

TEST (AnalyserLayout, WindowSizeRules)
{
    // Closed minimum is 600 × (400 + title bar); the open width adds the 190 column. The maxima
    // are 1.5 × the minima, so 426 gives 639. The last field is the minimum aspect ratio.
    const struct { bool open; int titleBar; SizeLimits expected; } limits[] = {
        { false, 26, { 600, 426, 900, 639, 600.0 / 426.0 } },
        { true, 26, { 790, 426, 1185, 639, 790.0 / 426.0 } },
        { false, 27, { 600, 427, 900, 640, 600.0 / 427.0 } },   // 640.5 rounds to even
    };

    for (const auto& l : limits)
        EXPECT_EQ (sizeLimits (l.open, l.titleBar), l.expected) << l.open << " " << l.titleBar;

    // The width scales by 790 / 600 on opening, and the height keeps width × 426 / 600: 700 gives
    // 921.7 → 922 and 497. Closing 922 returns 700.
    const struct { int width; bool opening; P expected; } toggles[] = {
        { 600, true, { 790, 426 } },
        { 790, false, { 600, 426 } },
        { 900, true, { 1185, 639 } },
        { 1185, false, { 900, 639 } },
        { 700, true, { 922, 497 } },
        { 922, false, { 700, 497 } },
    };

    for (const auto& t : toggles)
        EXPECT_EQ (sizeAfterToggle (t.width, 26, t.opening), t.expected) << t.width << (t.opening ? " opening" : " closing");

    // Each dimension is clamped into the limits on its own.
    const auto closed = sizeLimits (false, 26);
    EXPECT_EQ (boundedSize (5000, 5000, closed), P (900, 639));
    EXPECT_EQ (boundedSize (100, 100, closed), P (600, 426));
    EXPECT_EQ (boundedSize (700, 500, closed), P (700, 500));
}

TEST (AnalyserLayout, ContentAndColumnLayout)
{
    // The column sits right of the display even when closed, with width = display width × 190 /
    // 600. The gear scales the same way: at 700, 24 × 7/6 = 28, 20 × 7/6 = 23.3 → 23, and x 667.3
    // → 667.
    const struct { int w, h; bool open; RootLayout expected; } cases[] = {
        { 600, 400, false, { { 0, 0, 600, 400 }, { 600, 0, 190, 400 }, { 572, 4, 24, 20 } } },
        { 790, 400, true, { { 0, 0, 600, 400 }, { 600, 0, 190, 400 }, { 572, 4, 24, 20 } } },
        { 1185, 600, true, { { 0, 0, 900, 600 }, { 900, 0, 285, 600 }, { 858, 6, 36, 30 } } },
        { 900, 600, false, { { 0, 0, 900, 600 }, { 900, 0, 285, 600 }, { 858, 6, 36, 30 } } },
        { 700, 467, false, { { 0, 0, 700, 467 }, { 700, 0, 222, 467 }, { 667, 5, 28, 23 } } },
    };

    for (const auto& c : cases)
    {
        const auto l = rootLayout (c.w, c.h, c.open);
        EXPECT_EQ (l.display, c.expected.display) << c.w;
        EXPECT_EQ (l.column, c.expected.column) << c.w;
        EXPECT_EQ (l.gear, c.expected.gear) << c.w;
    }

    // The cases fit min(width / 190, height / 400): 200 × 400 and 190 × 500 both stay at 1.
    EXPECT_EQ (columnScale (190, 400), 1.0f);
    EXPECT_EQ (columnScale (285, 600), 1.5f);
    EXPECT_EQ (columnScale (200, 400), 1.0f);
    EXPECT_EQ (columnScale (190, 500), 1.0f);
    EXPECT_EQ (scaledRect ({ 7, 66, 48, 64 }, 1.5f), R (10, 99, 72, 96));   // 10.5 rounds to even
    EXPECT_EQ (scaledRect ({ 97, 378, 85, 16 }, 1.5f), R (146, 567, 128, 24));
}

TEST (AnalyserLayout, ASavedPositionCountsWhenItLiesOnADisplay)
{
    // Main screen, one to its left and one above it; the region above-left is covered by none.
    const juce::Array<R> displays { R (0, 0, 1920, 1080), R (-1920, 0, 1920, 1080), R (0, -1080, 1920, 1080) };

    const struct { P position; bool kept; } cases[] = {
        { { 100, 50 }, true },
        { { -500, 200 }, true },     // on the screen left of the main one
        { { 10, -30 }, true },       // on the screen above it
        { { 1919, 1079 }, true },
        { { -2500, 0 }, false },
        { { 1920, 0 }, false },
        { { -10, -10 }, false },     // the corner no screen covers
        { { 5000, 5000 }, false },
    };

    // A right or bottom edge is outside: 1919 is kept, 1920 is not.
    for (const auto& c : cases)
        EXPECT_EQ (positionOnDisplays (c.position, displays), c.kept) << c.position.toString();

    // With no displays, no position counts.
    EXPECT_FALSE (positionOnDisplays ({ 0, 0 }, {}));
}
