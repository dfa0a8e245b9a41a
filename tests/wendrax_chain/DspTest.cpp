// The chain's pure building blocks on their own: filter designs checked against their
// responses, the plans and conversions against values worked out by hand.
#include "wendrax/processor/WendraxDsp.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <vector>

using namespace WendraxDsp;

namespace
{
    using Complex = std::complex<double>;

    // H (e^jw) of a biquad {b0, b1, b2, a1, a2}.
    Complex responseOf (const Biquad& c, double w)
    {
        const Complex z1 = std::polar (1.0, -w), z2 = z1 * z1;
        return (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
    }

    // The first-order all-pass (c + z^-1) / (1 + c z^-1).
    Complex firstOrderResponse (double c, double w)
    {
        const Complex z1 = std::polar (1.0, -w);
        return (c + z1) / (1.0 + c * z1);
    }

    double degrees (const Complex& h) { return std::arg (h) * 180.0 / pi; }

    constexpr double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
}

TEST (WendraxDsp, UsableSampleRateAndDelayLineLength)
{
    struct RateCase { double given, used; };
    const RateCase rates[] = {
        { 48000.0, 48000.0 }, { 22050.0, 22050.0 }, { 1.0, 1.0 },
        { 0.0, 44100.0 }, { -48000.0, 44100.0 },
        { std::numeric_limits<double>::quiet_NaN(), 44100.0 }, { std::numeric_limits<double>::infinity(), 44100.0 },
    };
    for (const auto& c : rates)
        EXPECT_EQ (usableSampleRate (c.given), c.used) << c.given;

    // 50 ms plus four samples, rounded up to a power of two of at least 64.
    struct LineCase { double fs; int length; };
    const LineCase lines[] = {
        { 44100.0, 4096 }, { 48000.0, 4096 }, { 96000.0, 8192 }, { 192000.0, 16384 }, { 22050.0, 2048 },
        { 8000.0, 512 }, { 1000.0, 64 }, { 1.0, 64 },
        { 81840.0, 4096 },    // 4092 + 4 fits exactly
        { 81860.0, 8192 },    // 4093 + 4 does not
        { 1.0e12, 1 << 30 },  // the longest delay is held at 1e9 samples
    };
    for (const auto& c : lines)
        EXPECT_EQ (delayLineLength (c.fs), c.length) << c.fs;
}

TEST (WendraxDsp, AllpassFrequencyStaysInsideTheBand)
{
    EXPECT_EQ (allpassFrequency (1000.0f, 48000.0), 1000.0);
    EXPECT_EQ (allpassFrequency (0.2f, 48000.0), 0.5);
    EXPECT_EQ (allpassFrequency (-3.0f, 48000.0), 0.5);
    EXPECT_DOUBLE_EQ (allpassFrequency (30000.0f, 48000.0), 0.499 * 48000.0);
}

TEST (WendraxDsp, FirstOrderAllpassTurns90DegreesAtItsFrequency)
{
    for (double fs : rates)
        for (float fc : { 1.0f, 20.0f, 1000.0f, 15000.0f })
        {
            SCOPED_TRACE (::testing::Message() << fs << " Hz, " << fc << " Hz");
            const double c = allpass1Coefficient (fc, fs);
            EXPECT_NEAR (degrees (firstOrderResponse (c, 2.0 * pi * fc / fs)), -90.0, 1.0e-6);
            for (double f : { 10.0, 440.0, 5000.0, 20000.0 })
                EXPECT_NEAR (std::abs (firstOrderResponse (c, 2.0 * pi * f / fs)), 1.0, 1.0e-9);
        }
}

TEST (WendraxDsp, SecondOrderAllpassTurns180DegreesAtItsFrequency)
{
    for (double fs : rates)
        for (float fc : { 1.0f, 100.0f, 1000.0f, 15000.0f })
            for (float q : { 0.1f, 0.707f, 5.0f, 20.0f })
            {
                SCOPED_TRACE (::testing::Message() << fs << " Hz, " << fc << " Hz, Q " << q);
                const auto c = designAllpass2 (fc, q, fs);
                EXPECT_NEAR (std::abs (std::abs (degrees (responseOf (c, 2.0 * pi * fc / fs))) - 180.0), 0.0, 1.0e-3);
                for (double f : { 10.0, 440.0, 5000.0, 20000.0 })
                    EXPECT_NEAR (std::abs (responseOf (c, 2.0 * pi * f / fs)), 1.0, 1.0e-9);
            }

    // Q is held within 0.1 .. 100.
    const auto below = designAllpass2 (1000.0f, 0.05f, 48000.0), zero = designAllpass2 (1000.0f, 0.0f, 48000.0);
    const auto inside = designAllpass2 (1000.0f, 0.2f, 48000.0);
    const auto high = designAllpass2 (1000.0f, 100.0f, 48000.0), huge = designAllpass2 (1000.0f, 1.0e6f, 48000.0);
    EXPECT_EQ (zero.b0, below.b0);
    EXPECT_EQ (zero.a1, below.a1);
    EXPECT_NE (zero.b0, inside.b0);
    EXPECT_EQ (huge.b0, high.b0);
    EXPECT_EQ (huge.a2, high.a2);
}

TEST (WendraxDsp, CrossoverBandsSumToAnAllpassAndMeetAtMinus6dB)
{
    // Linkwitz-Riley: each band is one section squared; at the crossover both are -6 dB and
    // their sum keeps every frequency's level.
    for (double fs : rates)
        for (double fm : { 10.0, 120.0, 1000.0, 4000.0 })
        {
            SCOPED_TRACE (::testing::Message() << fs << " Hz, crossover " << fm << " Hz");
            Biquad lowpass, highpass;
            designCrossover (fm, fs, lowpass, highpass);

            const double wc = 2.0 * pi * fm / fs;
            EXPECT_NEAR (std::abs (std::pow (responseOf (lowpass, wc), 2)), 0.5, 1.0e-9);
            EXPECT_NEAR (std::abs (std::pow (responseOf (highpass, wc), 2)), 0.5, 1.0e-9);

            for (double f : { 1.0, 50.0, 700.0, 9000.0, 19000.0 })
            {
                const double w = 2.0 * pi * f / fs;
                const auto sum = std::pow (responseOf (lowpass, w), 2) + std::pow (responseOf (highpass, w), 2);
                EXPECT_NEAR (std::abs (sum), 1.0, 1.0e-7) << f;
            }
        }

    // The design frequency is held at 0.45 of the rate.
    Biquad atLimit, lowAbove, highAtLimit, highAbove;
    designCrossover (0.45 * 8000.0, 8000.0, atLimit, highAtLimit);
    designCrossover (4000.0, 8000.0, lowAbove, highAbove);
    EXPECT_EQ (atLimit.b0, lowAbove.b0);
    EXPECT_EQ (highAtLimit.b1, highAbove.b1);
}

TEST (WendraxDsp, FilterSectionsRealiseTheirTransferFunctions)
{
    // The impulse response of each section, run through its tick, against the response computed
    // from its coefficients by the inverse transform of H (e^jw) sampled on 4096 points.
    constexpr int n = 4096;
    const auto impulseOf = [] (auto tick)
    {
        std::vector<double> h (n);
        for (int i = 0; i < n; ++i)
            h[(size_t) i] = tick (i == 0 ? 1.0 : 0.0);
        return h;
    };
    const auto expectResponse = [] (const std::vector<double>& h, auto response)
    {
        for (double w : { 0.01, 0.3, 1.0, 2.5 })
        {
            Complex sum;
            for (int i = 0; i < n; ++i)
                sum += h[(size_t) i] * std::polar (1.0, -w * i);
            EXPECT_NEAR (std::abs (sum - response (w)), 0.0, 1.0e-6) << w;
        }
    };

    const auto biquad = designAllpass2 (3000.0f, 2.0f, 48000.0);
    double df1[4] {}, tdf2[2] {}, first[2] {};
    const auto viaDf1 = impulseOf ([&] (double x) { return biquadTickDF1 (x, biquad, df1); });
    const auto viaTdf2 = impulseOf ([&] (double x) { return biquadTickTDF2 (x, biquad, tdf2); });
    expectResponse (viaDf1, [&] (double w) { return responseOf (biquad, w); });
    expectResponse (viaTdf2, [&] (double w) { return responseOf (biquad, w); });

    const double c = allpass1Coefficient (2000.0f, 48000.0);
    const auto viaFirst = impulseOf ([&] (double x) { return allpass1Tick (x, c, first); });
    expectResponse (viaFirst, [&] (double w) { return firstOrderResponse (c, w); });
}

TEST (WendraxDsp, AllpassPlans)
{
    struct Case { float phase; bool secondOrder; int whole; bool fractional; double fraction; };
    const Case cases[] = {
        { 0.0f, false, 0, false, 0.0 },
        { 90.0f, false, 1, false, 0.0 },
        { 135.0f, false, 1, true, 0.5 },
        { 180.0f, false, 2, false, 0.0 },
        { 45.0f, true, 0, true, 0.25 },
        { 180.0f, true, 1, false, 0.0 },
        { 0.05f, false, 0, false, 0.0 },       // a fraction of 0.001 or less is no stage
        { 0.1f, false, 0, true, 0.1 / 90.0 },
        { -30.0f, false, 0, false, 0.0 },      // nothing below zero
        { 1.0e30f, true, 8, false, 0.0 },      // at most eight stages, none fractional beyond
        { 765.0f, false, 8, false, 0.0 },
        { 675.0f, false, 7, true, 0.5 },
    };

    const AllpassDesign design { 0.25, {} };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.phase << (c.secondOrder ? " 2nd" : " 1st"));
        const auto plan = planAllpass (c.phase, c.secondOrder, design);
        EXPECT_EQ (plan.secondOrder, c.secondOrder);
        EXPECT_EQ (plan.wholeStages, c.whole);
        EXPECT_EQ (plan.fractionalStage, c.fractional);
        if (c.fractional)
            EXPECT_NEAR (plan.fraction, c.fraction, 1.0e-6);
        EXPECT_EQ (plan.active(), c.whole > 0 || c.fractional);
        EXPECT_EQ (plan.design.first, 0.25);
    }
}

TEST (WendraxDsp, FractionalDelayReadsBehindTheWriteIndex)
{
    // A line of 8 holding 10, 11, ... 17; the sample just written is at index 5.
    const float line[8] = { 10, 11, 12, 13, 14, 15, 16, 17 };
    struct Case { float delay; float value; };
    const Case cases[] = {
        { 0.0f, 15.0f }, { 0.0009f, 15.0f },   // below 0.001: the sample just written
        { 1.0f, 14.0f }, { 2.5f, 12.5f }, { 0.25f, 14.75f },
        { 5.0f, 10.0f }, { 6.0f, 17.0f },      // wraps through the mask
        { 6.5f, 16.5f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (readFractionalDelay (line, 7, 5, c.delay), c.value) << c.delay;
}
