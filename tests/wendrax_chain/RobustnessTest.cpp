// What the chain does with awkward input: extreme filter settings, values that are not
// finite numbers, a host that skips prepareToPlay or sends a strange rate, and blocks of any
// size. Each group below fails when its safeguard is taken out.
#include "ChainTestRig.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    // Every stage at work, with the longest delay on the left.
    const Settings fullyActive = {
        { "gainL", -1.0f }, { "gainR", 1.5f }, { "apPhaseL", 135.0f }, { "apFcL", 700.0f },
        { "apPhaseR", 90.0f }, { "apOrder2R", 1.0f }, { "apFcR", 2500.0f }, { "apQR", 0.7f },
        { "delayL", 50.0f }, { "delayR", 3.33f }, { "panL", 20.0f }, { "panR", -30.0f },
        { "width", 150.0f }, { "midGain", 2.0f }, { "sideGain", -3.0f }, { "asymmetry", 20.0f },
        { "rotation", 10.0f }, { "monoMakerInt", 80.0f }, { "monoMakerFreq", 120.0f }, { "trimOut", -0.5f },
    };
}

TEST (WendraxRobustness, AllpassStaysStableAcrossRatesFrequenciesQsAndOrders)
{
    // Two seconds of noise through the longest all-pass chain (180 degrees) of each order,
    // down to 1 Hz, where a single-precision design puts the pole on the unit circle.
    for (double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (float fc : { 1.0f, 1.5f, 2.0f, 20.0f, 1000.0f, 20000.0f })
            for (float q : { 0.1f, 0.707f, 5.0f, 20.0f })
                for (bool secondOrder : { false, true })
                {
                    if (! secondOrder && q != 0.1f)
                        continue;   // Q does not apply to first-order sections

                    SCOPED_TRACE (juce::String (fs) + " Hz rate, " + juce::String (fc) + " Hz, Q " + juce::String (q)
                                  + (secondOrder ? ", 2nd order" : ", 1st order"));
                    ChainRig rig;
                    for (const char* side : { "L", "R" })
                    {
                        const juce::String s (side);
                        rig.setRaw (("apFc" + s).toRawUTF8(), fc);
                        rig.setRaw (("apQ" + s).toRawUTF8(), q);
                        rig.setRaw (("apPhase" + s).toRawUTF8(), 180.0f);
                        rig.setRaw (("apOrder2" + s).toRawUTF8(), secondOrder ? 1.0f : 0.0f);
                    }
                    rig.prepare (fs, 4096);
                    const auto out = rig.run (noiseSignal ((int) (2.0 * fs), 11), 4096);
                    ASSERT_TRUE (allFiniteSamples (out));
                    ASSERT_LT (peakOf (out), 4.0f);
                }
}

TEST (WendraxRobustness, CrossoverStaysFlatAndStable)
{
    // At full intensity a signal equal in both channels comes out as the sum of the two
    // bands, an all-pass: DC passes at its level. A single-precision design at 192 kHz and
    // 10 Hz gains about 10 dB at DC.
    struct Case { double fs; float freq; };
    const Case cases[] = {
        { 192000.0, 10.0f }, { 96000.0, 10.0f }, { 44100.0, 10.0f }, { 48000.0, 4000.0f },
        { 8000.0, 4000.0f },      // at Nyquist: the design is held below it
        { 11025.0, 4000.0f },
        { 7000.0, 4000.0f },      // above Nyquist
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fs) + " Hz rate, crossover " + juce::String (c.freq) + " Hz");
        ChainRig rig;
        rig.set ({ { "monoMakerFreq", c.freq }, { "monoMakerInt", 100.0f } });
        rig.prepare (c.fs, 1024);

        const int n = (int) (2.0 * c.fs);
        const auto dc = rig.run (constantSignal (0.25f, 0.25f, n), 1024);
        ASSERT_TRUE (allFiniteSamples (dc));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (dc.getSample (ch, n - 1), 0.25f, 0.0025f);

        ChainRig noiseRig;
        noiseRig.set ({ { "monoMakerFreq", c.freq }, { "monoMakerInt", 100.0f } });
        noiseRig.prepare (c.fs, 1024);
        const auto out = noiseRig.run (noiseSignal (n, 5), 1024);
        ASSERT_TRUE (allFiniteSamples (out));
        EXPECT_LT (peakOf (out), 4.0f);
    }
}

TEST (WendraxRobustness, ParameterValuesThatAreNotFiniteActAsDefaults)
{
    // Each parameter in turn holds NaN or an infinity from before prepareToPlay on. The
    // output must be what the same settings give with that parameter at its default.
    const auto input = noiseSignal (1536, 3);

    for (const auto& row : WendraxParameters::rows)
        for (float bad : { notANumber, infinity, -infinity })
        {
            const char* id = row.id;
            SCOPED_TRACE (juce::String (id) + " = " + juce::String (bad));

            ChainRig withBad, withDefault;
            withBad.set (fullyActive);
            withDefault.set (fullyActive);
            withBad.setRaw (id, bad);
            withDefault.setRaw (id, row.defaultValue);

            withBad.prepare (48000.0, 512);
            withDefault.prepare (48000.0, 512);
            const auto a = withBad.run (input, 512);
            const auto b = withDefault.run (input, 512);

            ASSERT_TRUE (allFiniteSamples (a));
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < input.getNumSamples(); ++s)
                    ASSERT_EQ (a.getSample (ch, s), b.getSample (ch, s)) << ch << " " << s;
        }
}

TEST (WendraxRobustness, OutOfRangeStageCountsAndDelaysAreHeld)
{
    // Raw values far outside the ranges: at most eight stages, the delay inside its line.
    struct Case { const char* id; float value; };
    const Case cases[] = {
        { "apPhaseL", 1.0e30f }, { "apPhaseR", -1.0e30f }, { "delayL", 1.0e30f }, { "delayR", -5.0f },
        { "apQL", 0.0f }, { "apQR", 1.0e30f }, { "apFcL", -3.0f }, { "apFcR", 1.0e9f }, { "asymmetry", 1.0e6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.value));
        ChainRig rig;
        rig.set ({ { "apOrder2R", 1.0f } });
        rig.setRaw (c.id, c.value);
        rig.prepare (48000.0, 512);
        const auto out = rig.run (noiseSignal (8192, 9), 512);
        ASSERT_TRUE (allFiniteSamples (out));
        EXPECT_LT (peakOf (out), 8.0f);
    }
}

TEST (WendraxRobustness, NonFiniteInputDoesNotPoisonLaterBlocks)
{
    struct Case { const char* name; float value; int channel; bool loud; };
    const Case cases[] = {
        { "NaN on the left", notANumber, 0, false },
        { "+infinity on the right", infinity, 1, false },
        { "-infinity on both", -infinity, -1, false },
        { "a finite sample that overflows at +48 dB", 3.0e38f, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChainRig rig;
        rig.set (fullyActive);
        if (c.loud)
            rig.set ({ { "gainL", 48.0f }, { "gainR", 48.0f } });
        rig.prepare (48000.0, 256);
        rig.run (noiseSignal (512, 1), 256);

        auto bad = noiseSignal (256, 2);
        for (int ch = 0; ch < 2; ++ch)
            if (c.channel < 0 || c.channel == ch)
                for (int i : { 10, 11, 200 })
                    bad.setSample (ch, i, c.value);
        rig.process (bad);

        // From the next block on the output is finite again, also once the delayed samples
        // of the bad block come round (50 ms = 2400 samples later).
        const auto after = rig.run (noiseSignal (48000, 4), 256);
        ASSERT_TRUE (allFiniteSamples (after));
        EXPECT_LT (peakOf (after), c.loud ? 2000.0f : 8.0f);
    }
}

TEST (WendraxRobustness, BlocksBeforePrepareAndOddBuffersAreLeftAlone)
{
    const auto input = noiseSignal (300, 8);

    // No prepareToPlay yet: the buffer passes untouched, whatever the block.
    {
        ChainRig rig;
        rig.set (fullyActive);
        for (int n : { 1, 64, 300 })
        {
            juce::AudioBuffer<float> b (2, n);
            for (int ch = 0; ch < 2; ++ch)
                b.copyFrom (ch, 0, input, ch, 0, n);
            rig.process (b);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (b.getSample (ch, i), input.getSample (ch, i));
        }
    }

    // A single channel or no samples: untouched, and no state moves: afterwards the processor
    // goes on exactly as one that never saw them (the crossover checks stay on their samples).
    ChainRig rig, twin;
    for (auto* r : { &rig, &twin })
    {
        r->set (fullyActive);
        r->set ("monoMakerFreq", 900.0f);   // a ramp, so that the crossover checks matter
        r->prepare (48000.0, 64);
        r->run (noiseSignal (100, 2), 64);
    }

    juce::AudioBuffer<float> mono (1, 64);
    mono.copyFrom (0, 0, input, 0, 0, 64);
    rig.process (mono);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (mono.getSample (0, i), input.getSample (0, i));

    juce::AudioBuffer<float> empty (2, 0);
    rig.process (empty);

    const auto after = noiseSignal (9000, 12);
    EXPECT_TRUE (sameSamples (rig.run (after, 50), twin.run (after, 50)));
}

TEST (WendraxRobustness, UnusableSampleRatesBehaveAs44100)
{
    // Every stage, then a move that starts ramps: a processor prepared at an unusable rate
    // gives exactly what one prepared at 44100 Hz gives.
    auto render = [] (double rate)
    {
        ChainRig rig;
        rig.set (fullyActive);
        rig.prepare (rate, 512);
        auto first = rig.run (noiseSignal (3000, 6), 512);
        rig.set ({ { "polarityL", 1.0f }, { "width", 20.0f }, { "monoMakerFreq", 2000.0f } });
        return std::make_pair (first, rig.run (noiseSignal (9000, 7), 512));
    };
    const auto reference = render (44100.0);

    for (double rate : { 0.0, -48000.0, (double) notANumber, (double) infinity, -(double) infinity })
    {
        SCOPED_TRACE (rate);
        const auto out = render (rate);
        EXPECT_TRUE (sameSamples (out.first, reference.first));
        EXPECT_TRUE (sameSamples (out.second, reference.second));

        // By hand: 50 ms are 2205 samples at 44.1 kHz, and short ramps 0.02 s = 882 samples.
        ChainRig rig;
        rig.set ({ { "delayL", 50.0f } });
        rig.prepare (rate, 512);
        const auto impulse = rig.run (impulseSignal (1.0f, 0.0f, 2300), 512);
        for (int i = 0; i < 2300; ++i)
            ASSERT_NEAR (impulse.getSample (0, i), i == 2205 ? 1.0 : 0.0, 1.0e-4) << i;

        ChainRig ramp;
        ramp.prepare (rate, 512);
        ramp.set ("polarityL", 1.0f);
        const auto first = ramp.run (constantSignal (1.0f, 0.0f, 1), 1);
        EXPECT_NEAR (first.getSample (0, 0), 1.0f - 2.0f / 882.0f, 1.0e-5f);
    }
}

TEST (WendraxRobustness, OutputDoesNotDependOnTheBlockSize)
{
    // The same input and the same parameter moves, processed in blocks of different sizes,
    // give the same output to the bit: every smoother advances once per sample, the
    // crossover checks run every 32 samples across block ends, and a block's work while all
    // controls are at rest is the same as while they move.
    const int n = 20000;
    const auto input = noiseSignal (n, 21);

    // A host may also send blocks longer than it prepared for: the processor keeps no buffer
    // sized by the prepared block.
    auto render = [&] (int blockSize, int preparedSize)
    {
        ChainRig rig;
        rig.set (fullyActive);
        rig.prepare (48000.0, preparedSize);
        // Moves that start ramps of every length: 0.02 s, 0.05 s and 0.15 s.
        rig.set ({ { "gainL", 3.0f }, { "polarityR", 1.0f }, { "delayL", 20.0f }, { "delayR", 0.0f },
                   { "width", 40.0f }, { "midGain", -6.0f }, { "sideGain", 6.0f }, { "asymmetry", -60.0f },
                   { "rotation", -30.0f }, { "trimOut", -3.0f }, { "monoMakerFreq", 900.0f }, { "monoMakerInt", 30.0f } });
        return rig.run (input, blockSize);
    };

    const auto reference = render (n, n);
    for (auto [blockSize, preparedSize] : { std::pair { 1, 1 }, { 3, 3 }, { 31, 31 }, { 32, 32 }, { 64, 64 },
                                            { 100, 100 }, { 512, 512 }, { 4096, 4096 }, { 5000, 5000 },
                                            { n, 512 }, { 8193, 8192 } })
    {
        SCOPED_TRACE (juce::String (blockSize) + " after " + juce::String (preparedSize));
        const auto out = render (blockSize, preparedSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (out.getSample (ch, i), reference.getSample (ch, i)) << ch << " " << i;
    }
}

TEST (WendraxRobustness, WideVectorBuildGivesTheSameOutput)
{
    if (! WendraxChainTestAccess::wideVectorsInUse())
        GTEST_SKIP() << "no AVX2 build here (a processor without AVX2, or a Windows build): only the default build runs";

    // Every stage, ramps of every length, an all-pass beyond the compact range on one side,
    // rotation at rest and moving: the AVX2 build and the default build agree to the bit.
    const int n = 12000;
    const auto input = noiseSignal (n, 31);

    auto render = [&] (bool wide)
    {
        WendraxChainTestAccess::allowWideVectors (wide);
        ChainRig rig;
        rig.set (fullyActive);
        rig.setRaw ("apPhaseL", 400.0f);
        rig.prepare (48000.0, 256);
        auto first = rig.run (input, 256);
        rig.set ({ { "width", 20.0f }, { "rotation", -40.0f }, { "monoMakerFreq", 3000.0f }, { "muteSide", 1.0f },
                   { "mono", 1.0f }, { "delayR", 45.0f }, { "polarityL", 1.0f } });
        auto second = rig.run (input, 333);
        WendraxChainTestAccess::allowWideVectors (true);
        return std::make_pair (first, second);
    };

    const auto wide = render (true);
    const auto plain = render (false);
    for (auto [a, b] : { std::make_pair (&wide.first, &plain.first), std::make_pair (&wide.second, &plain.second) })
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a->getSample (ch, i), b->getSample (ch, i)) << ch << " " << i;
}
