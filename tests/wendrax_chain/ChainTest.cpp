// The stereo chain driven through prepareToPlay and processBlock, compared with values
// worked out by hand from the chain's formulas.
#include "ChainTestRig.h"

#include "wendrax/processor/WendraxDsp.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <vector>

namespace
{
    using WendraxDsp::pi;

    double dbToGain (double db) { return std::pow (10.0, db / 20.0); }
    double deg (double d) { return d * pi / 180.0; }

    // A steady input pair through static settings (no ramps: the settings are in place
    // before prepareToPlay) and the output pair worked out by hand. The input is
    // L = 0.3, R = 0.1, so mid = 0.2 and side = 0.1.
    struct StaticCase
    {
        const char* name;
        std::vector<Setting> settings;
        double outL, outR;
    };

    const double k150 = 1.0 / std::sqrt (0.5 * (1.0 + 1.5 * 1.5));

    const StaticCase staticCases[] = {
        { "defaults pass through", {}, 0.3, 0.1 },
        { "gain L -6 dB", { { "gainL", -6.0f } }, 0.3 * dbToGain (-6.0), 0.1 },
        { "gain R +12 dB", { { "gainR", 12.0f } }, 0.3, 0.1 * dbToGain (12.0) },
        { "gain L -100 dB is silence", { { "gainL", -100.0f } }, 0.0, 0.1 },
        { "both polarities inverted", { { "polarityL", 1.0f }, { "polarityR", 1.0f } }, -0.3, -0.1 },
        { "pan L 100 sends left to the right", { { "panL", 100.0f } }, 0.0, 0.3 + 0.1 },
        { "pan R -100 sends right to the left", { { "panR", -100.0f } }, 0.3 + 0.1, 0.0 },
        { "both pans to the centre", { { "panL", 50.0f }, { "panR", -50.0f } },
          0.4 * std::cos (pi / 4), 0.4 * std::sin (pi / 4) },
        { "width 0 keeps the raised mid", { { "width", 0.0f } }, 0.2 * std::sqrt (2.0), 0.2 * std::sqrt (2.0) },
        { "width 500", { { "width", 500.0f } }, (0.2 + 0.5) / std::sqrt (13.0), (0.2 - 0.5) / std::sqrt (13.0) },
        { "width 200", { { "width", 200.0f } }, (0.2 + 0.2) / std::sqrt (2.5), 0.0 },
        { "mid +6 dB", { { "midGain", 6.0f } }, 0.2 * dbToGain (6.0) + 0.1, 0.2 * dbToGain (6.0) - 0.1 },
        { "side -48 dB", { { "sideGain", -48.0f } }, 0.2 + 0.1 * dbToGain (-48.0), 0.2 - 0.1 * dbToGain (-48.0) },
        { "mid muted", { { "muteMid", 1.0f } }, 0.1, -0.1 },
        { "side muted", { { "muteSide", 1.0f } }, 0.2, 0.2 },
        { "asymmetry +90 takes the side out of the left", { { "asymmetry", 90.0f } }, 0.2, 0.1 },
        { "asymmetry -90 takes the side out of the right", { { "asymmetry", -90.0f } }, 0.3, 0.2 },
        { "asymmetry +45 halves the left side", { { "asymmetry", 45.0f } }, 0.2 + 0.05, 0.1 },
        { "rotation +30", { { "rotation", 30.0f } },
          0.3 * std::cos (deg (30)) - 0.1 * std::sin (deg (30)), 0.1 * std::cos (deg (30)) + 0.3 * std::sin (deg (30)) },
        { "rotation -45", { { "rotation", -45.0f } },
          0.3 * std::cos (deg (-45)) - 0.1 * std::sin (deg (-45)), 0.1 * std::cos (deg (-45)) + 0.3 * std::sin (deg (-45)) },
        { "left muted", { { "muteL", 1.0f } }, 0.0, 0.1 },
        { "right muted", { { "muteR", 1.0f } }, 0.3, 0.0 },
        { "mono", { { "mono", 1.0f } }, 0.2, 0.2 },
        { "left muted, then mono", { { "muteL", 1.0f }, { "mono", 1.0f } }, 0.05, 0.05 },
        { "trim -12 dB", { { "trimOut", -12.0f } }, 0.3 * dbToGain (-12.0), 0.1 * dbToGain (-12.0) },
        { "bass mono at 0 % leaves the signal alone", { { "monoMakerFreq", 300.0f } }, 0.3, 0.1 },
        { "width 150, mid -3 dB, asymmetry 30, rotation 10, trim +2 dB",
          { { "width", 150.0f }, { "midGain", -3.0f }, { "asymmetry", 30.0f }, { "rotation", 10.0f }, { "trimOut", 2.0f } },
          [] {
              const double mid = 0.2 * k150 * dbToGain (-3.0), side = 0.1 * 1.5 * k150;
              const double l = mid + side * (1.0 - 1.0 / 3.0), r = mid - side;
              return (l * std::cos (deg (10)) - r * std::sin (deg (10))) * dbToGain (2.0);
          }(),
          [] {
              const double mid = 0.2 * k150 * dbToGain (-3.0), side = 0.1 * 1.5 * k150;
              const double l = mid + side * (1.0 - 1.0 / 3.0), r = mid - side;
              return (r * std::cos (deg (10)) + l * std::sin (deg (10))) * dbToGain (2.0);
          }() },
    };

    // Complex gain of a steady sine at `freq` through the left channel (after settling).
    std::complex<double> leftResponseAt (ChainRig& rig, double freq, double fs)
    {
        const int period = (int) std::lround (fs / freq);
        const int n = period * 400;
        const auto out = rig.run (sineSignal (freq, fs, 0.5f, 0.0f, n), 256);

        double inPhase = 0.0, quadrature = 0.0;
        const int start = n / 2;
        for (int i = start; i < n; ++i)
        {
            const double w = 2.0 * pi * freq * i / fs;
            inPhase += out.getSample (0, i) * std::sin (w);
            quadrature += out.getSample (0, i) * std::cos (w);
        }
        const double scale = 2.0 / ((n - start) * 0.5);
        return { inPhase * scale, quadrature * scale };
    }
}

TEST (WendraxChain, StaticSettingsMatchTheFormulas)
{
    for (const auto& c : staticCases)
    {
        SCOPED_TRACE (c.name);
        ChainRig rig;
        for (const auto& [id, v] : c.settings)
            rig.set (id, v);
        rig.prepare();

        for (int blockSize : { 1, 37, 512 })
        {
            auto buffer = constantSignal (0.3f, 0.1f, blockSize);
            rig.process (buffer);
            for (int i = 0; i < blockSize; ++i)
            {
                ASSERT_NEAR (buffer.getSample (0, i), c.outL, 2.0e-6) << "sample " << i << ", block " << blockSize;
                ASSERT_NEAR (buffer.getSample (1, i), c.outR, 2.0e-6) << "sample " << i << ", block " << blockSize;
            }
        }
    }
}

TEST (WendraxChain, DefaultsLeakOnlyThePanRounding)
{
    // Right input alone: the left output carries cos (pi / 2) in single precision of it,
    // give or take the rounding of the mid/side round trip.
    ChainRig rig;
    rig.prepare();
    auto buffer = constantSignal (0.0f, 1.0f, 64);
    rig.process (buffer);
    const float leak = std::cos (juce::MathConstants<float>::pi * 0.5f);
    EXPECT_NEAR (leak, -4.371139e-8f, 1.0e-12f);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_NEAR (buffer.getSample (0, i), leak, 3.0e-8f);
        EXPECT_LT (buffer.getSample (0, i), 0.0f);
        EXPECT_NEAR (buffer.getSample (1, i), 1.0f, 1.0e-7f);
    }

    // Noise passes within single-precision rounding.
    ChainRig noiseRig;
    noiseRig.prepare();
    const auto in = noiseSignal (4096);
    const auto out = noiseRig.run (in, 300);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            ASSERT_NEAR (out.getSample (ch, i), in.getSample (ch, i), 2.0e-7f) << ch << " " << i;
}

TEST (WendraxChain, PolaritySwitchRampsTheGainThroughZero)
{
    // 0.02 s at 48 kHz is 960 samples: sample i of the ramp has gain 1 - 2 (i + 1) / 960.
    ChainRig rig;
    rig.prepare (48000.0, 256);
    rig.set ("polarityL", 1.0f);
    const auto out = rig.run (constantSignal (1.0f, 0.5f, 2000), 256);

    for (int i : { 0, 1, 239, 478, 479, 480, 700, 958, 959, 960, 1999 })
    {
        SCOPED_TRACE (i);
        const double expected = i < 960 ? 1.0 - 2.0 * (i + 1) / 960.0 : -1.0;
        EXPECT_NEAR (out.getSample (0, i), expected, 5.0e-5);   // the ramp accumulates in single precision
        EXPECT_NEAR (out.getSample (1, i), 0.5, 1.0e-6);
    }
}

TEST (WendraxChain, DelaysInSamplesAndLineLengths)
{
    struct Case { double fs; float delayMs; int expectedLine; int wholeSamples; double fraction; };
    const Case cases[] = {
        { 44100.0, 50.0f, 4096, 2205, 0.0 },
        { 48000.0, 50.0f, 4096, 2400, 0.0 },
        { 96000.0, 50.0f, 8192, 4800, 0.0 },
        { 192000.0, 50.0f, 16384, 9600, 0.0 },
        { 22050.0, 1.0f, 2048, 22, 0.05 },       // 22.05 samples
        { 48000.0, 0.01f, 4096, 0, 0.48 },       // 0.48 samples: partly the sample just written
        { 8000.0, 0.0f, 512, 0, 0.0 },
        { 1000.0, 2.0f, 64, 2, 0.0 },            // the line is at least 64 long
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fs) + " Hz, " + juce::String (c.delayMs) + " ms");
        ChainRig rig;
        rig.set ({ { "delayL", c.delayMs }, { "delayR", c.delayMs } });
        rig.prepare (c.fs);

        // A raw delay far beyond the range is held at the end of each line.
        ChainRig longest;
        longest.setRaw ("delayL", 1.0e6f);
        longest.setRaw ("delayR", 1.0e6f);
        longest.prepare (c.fs);
        const auto held = longest.run (impulseSignal (1.0f, -0.5f, c.expectedLine + 8), 97);
        for (int i = 0; i < c.expectedLine + 8; ++i)
        {
            ASSERT_NEAR (held.getSample (0, i), i == c.expectedLine - 1 ? 1.0 : 0.0, 1.0e-6) << i;
            ASSERT_NEAR (held.getSample (1, i), i == c.expectedLine - 1 ? -0.5 : 0.0, 1.0e-6) << i;
        }

        const int n = c.wholeSamples + 64;
        const auto out = rig.run (impulseSignal (1.0f, -0.5f, n), 97);
        for (int i = 0; i < n; ++i)
        {
            double expected = 0.0;
            if (i == c.wholeSamples)
                expected = 1.0 - c.fraction;
            else if (i == c.wholeSamples + 1)
                expected = c.fraction;
            ASSERT_NEAR (out.getSample (0, i), expected, 2.0e-4) << i;
            ASSERT_NEAR (out.getSample (1, i), -0.5 * expected, 1.0e-4) << i;
        }
    }
}

TEST (WendraxChain, FirstOrderAllpassStagesAndFractions)
{
    // A first-order section with coefficient c has the impulse response c, then
    // (1 - c^2) (-c)^(n-1); a fraction f mixes the next section in by f.
    const double fs = 48000.0, fc = 1000.0;
    const double t = std::tan (pi * fc / fs);
    const double c = (t - 1.0) / (t + 1.0);
    const int n = 64;

    std::vector<double> dry (n, 0.0), one (n, 0.0), two (n, 0.0);
    dry[0] = 1.0;
    one[0] = c;
    for (int i = 1; i < n; ++i)
        one[(size_t) i] = (1.0 - c * c) * std::pow (-c, i - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            two[(size_t) i] += one[(size_t) j] * one[(size_t) (i - j)];

    struct Case { float phase; std::function<double (int)> expected; };
    const Case cases[] = {
        { 90.0f, [&] (int i) { return one[(size_t) i]; } },
        { 180.0f, [&] (int i) { return two[(size_t) i]; } },
        { 45.0f, [&] (int i) { return 0.5 * dry[(size_t) i] + 0.5 * one[(size_t) i]; } },
        { 135.0f, [&] (int i) { return 0.5 * one[(size_t) i] + 0.5 * two[(size_t) i]; } },
        { 9.0f, [&] (int i) { return 0.9 * dry[(size_t) i] + 0.1 * one[(size_t) i]; } },
        { 0.05f, [&] (int i) { return dry[(size_t) i]; } },   // a fraction of 0.001 or less is ignored
    };

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (cs.phase);
        ChainRig rig;
        rig.setRaw ("apFcL", (float) fc);
        rig.setRaw ("apPhaseL", cs.phase);   // exact, without the parameter's 0.1 step
        rig.prepare (fs);

        const auto out = rig.run (impulseSignal (1.0f, 1.0f, n), 16);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_NEAR (out.getSample (0, i), cs.expected (i), 2.0e-5) << i;
            ASSERT_NEAR (out.getSample (1, i), i == 0 ? 1.0 : 0.0, 1.0e-6) << i;   // right untouched
        }
    }
}

TEST (WendraxChain, PhaseAtTheAllpassFrequency)
{
    // At its frequency a first-order section turns a sine by -90 degrees and a second-order
    // one by -180; half a section mixes the dry sine in.
    struct Case { float phase; bool secondOrder; float q; std::complex<double> expected; };
    const Case cases[] = {
        { 90.0f, false, 1.0f, { 0.0, -1.0 } },             // 90 degrees behind
        { 180.0f, false, 1.0f, { -1.0, 0.0 } },
        { 45.0f, false, 1.0f, { 0.5, -0.5 } },             // (1 + e^-j90) / 2
        { 180.0f, true, 0.7f, { -1.0, 0.0 } },
        { 180.0f, true, 5.0f, { -1.0, 0.0 } },
        { 90.0f, true, 1.0f, { 0.0, 0.0 } },               // (1 + e^-j180) / 2 cancels
        { 0.0f, true, 1.0f, { 1.0, 0.0 } },
        // Beyond the parameter's range (a raw value from elsewhere): more whole stages, at
        // most eight of either kind.
        { 360.0f, false, 1.0f, { 1.0, 0.0 } },          // four first-order sections
        { 360.0f, true, 1.0f, { 1.0, 0.0 } },           // two second-order sections
        { 540.0f, true, 1.0f, { -1.0, 0.0 } },          // three second-order sections
        { 315.0f, false, 1.0f, { 0.5, 0.5 } },          // three and a half: (e^-j270 + e^-j360) / 2
        { 5000.0f, true, 2.0f, { 1.0, 0.0 } },          // held at eight sections
    };

    for (double fs : { 44100.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (fs) + " Hz, phase " + juce::String (c.phase) + (c.secondOrder ? " 2nd" : " 1st"));
            ChainRig rig;
            const double freq = fs / 64.0;   // a whole number of samples per period
            rig.set ({ { "apOrder2L", c.secondOrder ? 1.0f : 0.0f }, { "apQL", c.q } });
            rig.setRaw ("apFcL", (float) freq);
            rig.setRaw ("apPhaseL", c.phase);
            rig.prepare (fs);
            const auto response = leftResponseAt (rig, freq, fs);
            EXPECT_NEAR (response.real(), c.expected.real(), 2.0e-3);
            EXPECT_NEAR (response.imag(), c.expected.imag(), 2.0e-3);
        }
}

TEST (WendraxChain, BassMonoNarrowsOnlyTheLowBand)
{
    // A pure side signal: well below the crossover the low band carries all of it, well
    // above it the high band does. The low band's side is scaled by 1 - g, g = intensity^2.
    struct Case { float freqHz, intensity, signalHz; double sideRatio; };
    const Case cases[] = {
        { 4000.0f, 100.0f, 40.0, 0.0 },
        { 4000.0f, 50.0f, 40.0, 0.75 },
        { 4000.0f, 0.0f, 40.0, 1.0 },
        { 100.0f, 100.0f, 12000.0, 1.0 },
    };

    const double fs = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.intensity) + " % at " + juce::String (c.freqHz) + " Hz, signal "
                      + juce::String (c.signalHz) + " Hz");
        ChainRig rig;
        rig.set ({ { "monoMakerFreq", c.freqHz }, { "monoMakerInt", c.intensity } });
        rig.prepare (fs);

        const int n = 48000;
        const auto side = rig.run (sineSignal (c.signalHz, fs, 0.5f, -0.5f, n), 480);
        const auto mid = [&] { ChainRig r; r.set ({ { "monoMakerFreq", c.freqHz }, { "monoMakerInt", c.intensity } });
                               r.prepare (fs); return r.run (sineSignal (c.signalHz, fs, 0.5f, 0.5f, n), 480); }();

        double inSide = 0.0, outSide = 0.0, outMid = 0.0, outMidSide = 0.0, inMid = 0.0;
        for (int i = n / 2; i < n; ++i)
        {
            const double s = 0.5 * (double) std::sin (2.0 * pi * c.signalHz * i / fs);
            inSide += s * s;
            inMid += s * s;
            const double os = 0.5 * (side.getSample (0, i) - side.getSample (1, i));
            outSide += os * os;
            const double om = 0.5 * (mid.getSample (0, i) + mid.getSample (1, i));
            outMid += om * om;
            const double oms = 0.5 * (mid.getSample (0, i) - mid.getSample (1, i));
            outMidSide += oms * oms;
        }
        EXPECT_NEAR (std::sqrt (outSide / inSide), c.sideRatio, 2.0e-3);
        EXPECT_NEAR (std::sqrt (outMid / inMid), 1.0, 2.0e-3);     // the mid keeps its level
        EXPECT_LT (std::sqrt (outMidSide / inMid), 1.0e-4);       // and gains no side
    }
}

TEST (WendraxChain, BypassPassesTheInputAndEndsEveryShortRamp)
{
    ChainRig rig;
    rig.prepare (48000.0, 128);
    rig.run (constantSignal (0.3f, 0.1f, 128), 128);

    // The values once every control has reached its parameter.
    const double w = 3.0, k = 1.0 / std::sqrt (0.5 * (1.0 + w * w));
    const double l = 0.3 * dbToGain (-20.0), r = 0.1;
    const double mid = 0.5 * (l + r) * k, side = 0.5 * (l - r) * w * k;
    const double a = mid + side, b = mid - side, t = dbToGain (-6.0), rot = deg (20.0);
    const double finalL = (a * std::cos (rot) - b * std::sin (rot)) * t, finalR = (b * std::cos (rot) + a * std::sin (rot)) * t;

    // Start ramps (0.02 s: 960 samples), process part of them, then bypass.
    rig.set ({ { "gainL", -20.0f }, { "width", 300.0f }, { "trimOut", -6.0f }, { "rotation", 20.0f } });
    const auto ramping = rig.run (constantSignal (0.3f, 0.1f, 100), 100);
    EXPECT_GT (std::abs (ramping.getSample (0, 99) - finalL), 0.01);   // still on its way

    rig.set ("bypass", 1.0f);
    const auto in = noiseSignal (333);
    auto bypassed = in;
    rig.process (bypassed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 333; ++i)
            ASSERT_EQ (bypassed.getSample (ch, i), in.getSample (ch, i));

    // Back from bypass: every 0.02 s control is at its parameter's value from the first sample
    // and stays there (no ramp is left running).
    rig.set ("bypass", 0.0f);
    auto out = constantSignal (0.3f, 0.1f, 1200);
    rig.process (out);

    for (int i = 0; i < 1200; ++i)
    {
        ASSERT_NEAR (out.getSample (0, i), finalL, 2.0e-6) << i;
        ASSERT_NEAR (out.getSample (1, i), finalR, 2.0e-6) << i;
    }
}

TEST (WendraxChain, BypassKeepsFilterAndDelayState)
{
    // A 10 ms delay holds an impulse across a bypassed stretch and releases it afterwards
    // where it would have come without the bypass, counted in processed samples.
    ChainRig rig;
    rig.set ("delayL", 10.0f);   // 480 samples
    rig.prepare (48000.0, 100);

    auto first = impulseSignal (1.0f, 0.0f, 100);
    rig.process (first);

    rig.set ("bypass", 1.0f);
    auto middle = noiseSignal (1000);
    rig.process (middle);

    rig.set ("bypass", 0.0f);
    const auto out = rig.run (constantSignal (0.0f, 0.0f, 500), 100);
    for (int i = 0; i < 500; ++i)
        ASSERT_NEAR (out.getSample (0, i), i == 380 ? 1.0 : 0.0, 1.0e-4) << i;
}

TEST (WendraxChain, SampleRateChangeResizesAndRedesigns)
{
    // Prepared again at another rate, the processor behaves exactly as one prepared there in
    // the first place: the delay lines, the delay in samples, the crossover's design and its
    // check counter all start over for the new rate.
    const Settings settings = { { "delayL", 50.0f }, { "monoMakerFreq", 200.0f }, { "monoMakerInt", 100.0f } };
    ChainRig rig;
    rig.set (settings);
    rig.prepare (48000.0, 64);
    rig.run (noiseSignal (1000), 64);
    rig.prepare (96000.0, 64);

    ChainRig fresh;
    fresh.set (settings);
    fresh.prepare (96000.0, 64);

    const auto input = noiseSignal (12000, 3);
    const auto out = rig.run (input, 64);
    EXPECT_TRUE (sameSamples (out, fresh.run (input, 64)));

    // The state was cleared: a fresh impulse comes out 4800 samples later, nothing before.
    rig.set ("monoMakerInt", 0.0f);
    rig.prepare (96000.0, 64);
    const auto impulse = rig.run (impulseSignal (1.0f, 0.0f, 4900), 64);
    for (int i = 0; i < 4900; ++i)
        ASSERT_NEAR (impulse.getSample (0, i), i == 4800 ? 1.0 : 0.0, 1.0e-6) << i;
}

TEST (WendraxChain, CrossoverFollowsItsFrequencyEvery32Samples)
{
    // While the frequency ramps, the design is checked every 32 samples (and made at once when
    // there is none for the rate); a check redesigns when the frequency moved by more than
    // 0.05 Hz. At full intensity and every other control at rest, the output is the high band
    // plus the mean of both low bands, so a model of the crossover built from the chain's own
    // filter design and section gives it, as long as it designs at the same samples.
    constexpr double fs = 48000.0;

    struct CrossoverModel
    {
        juce::SmoothedValue<float> freq;
        WendraxDsp::Biquad lowpass, highpass;
        double state[2][4][2] {};   // section, lane (low L, low R, high L, high R), {s1, s2}
        float designed = -1.0f;
        int counter = 0;

        std::pair<float, float> tick (float l, float r)
        {
            const float fm = freq.getNextValue();
            ++counter;
            if (! (counter < 32 && designed >= 0.0f))
            {
                counter = 0;
                if (std::abs (fm - designed) > 0.05f || designed < 0.0f)
                {
                    WendraxDsp::designCrossover (fm, fs, lowpass, highpass);
                    designed = fm;
                }
            }

            double x[4] = { l, r, l, r };
            for (auto& section : state)
                for (int lane = 0; lane < 4; ++lane)
                    x[lane] = WendraxDsp::biquadTickTDF2 (x[lane], lane < 2 ? lowpass : highpass, section[lane]);

            const float mean = 0.5f * ((float) x[0] + (float) x[1]);
            return { (float) x[2] + mean, (float) x[3] + mean };
        }
    };

    ChainRig rig;
    rig.set ({ { "monoMakerFreq", 100.0f }, { "monoMakerInt", 100.0f } });
    rig.prepare (fs, 32);

    CrossoverModel model;
    model.freq.reset (fs, 0.15);
    model.freq.setCurrentAndTargetValue (rig.proc.parameters.getRawParameterValue ("monoMakerFreq")->load());

    auto expectModel = [&] (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int block)
    {
        for (int i = 0; i < in.getNumSamples(); ++i)
        {
            const auto [l, r] = model.tick (in.getSample (0, i), in.getSample (1, i));
            ASSERT_NEAR (out.getSample (0, i), l, 2.0e-6) << "block " << block << ", sample " << i;
            ASSERT_NEAR (out.getSample (1, i), r, 2.0e-6) << "block " << block << ", sample " << i;
        }
    };

    auto first = noiseSignal (32);
    auto out = first;
    rig.process (out);
    expectModel (first, out, -1);

    // A ramp over 0.15 s = 7200 samples, in blocks of 32 and then of 37 across the checks.
    rig.set ("monoMakerFreq", 1000.0f);
    model.freq.setTargetValue (rig.proc.parameters.getRawParameterValue ("monoMakerFreq")->load());
    for (int block = 0; block < 240; ++block)
    {
        const auto in = noiseSignal (block < 120 ? 32 : 37, (unsigned) block);
        out = in;
        rig.process (out);
        expectModel (in, out, block);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT (model.designed, 999.0f);
}
