// The meters and rings as the block feeds them: processBlock with the bypass parameter.
#include "MeteringSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace
{
    using Processor = WendraxAudioProcessor;
    using meteringsteps::ringSize;

    using meteringsteps::setBypass;

    void process (Processor& p, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

    // Builds a two-channel block of n samples, every sample of channel 0 set to left and every
    // sample of channel 1 set to right.
    juce::AudioBuffer<float> constantBlock (int n, float left, float right)
    {
        juce::AudioBuffer<float> b (2, n);
        for (int i = 0; i < n; ++i)
        {
            b.setSample (0, i, left);
            b.setSample (1, i, right);
        }
        return b;
    }
}

TEST (WendraxBlockMeters, WhileBypassedTheOutputRingAndMetersShowTheInput)
{
    auto p = std::make_unique<Processor>();
    p->prepareToPlay (48000.0, 512);
    setBypass (*p, true);

    // A fixed seed makes the random blocks, and so the expected peaks, the same on every run.
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);

    // Blocks of three lengths are fed in turn to one processor. Where n exceeds ringSize, the
    // frame check below keeps only the last ringSize frames.
    for (int n : { 300, 16000, 700 })
    {
        SCOPED_TRACE (n);
        juce::AudioBuffer<float> buffer (2, n);
        float peakL = 0.0f, peakR = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, dist (rng));
            // The right channel is drawn at half amplitude, so its peak differs from the left one
            // and a swapped channel would show.
            buffer.setSample (1, i, 0.5f * dist (rng));
            peakL = std::max (peakL, std::abs (buffer.getSample (0, i)));
            peakR = std::max (peakR, std::abs (buffer.getSample (1, i)));
        }

        const auto in = p->getInputRing(), out = p->getOutputRing();
        const int w0 = in.writePosition();
        process (*p, buffer);

        // Both rings advance by the block length, modulo ringSize, in step with each other. For
        // example, a start of w0 with a 300-frame block ends at (w0 + 300) % ringSize.
        EXPECT_EQ (out.writePosition(), in.writePosition());
        EXPECT_EQ (in.writePosition(), (w0 + n) % ringSize);

        // (Frames the block pushed out of the ring are its own earlier ones: compare the kept.)
        for (int i = std::max (0, n - ringSize); i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const int index = w0 + i;
                ASSERT_EQ (out.frame (ch, index), in.frame (ch, index)) << "frame " << i;
                ASSERT_EQ (in.frame (ch, index), buffer.getSample (ch, i)) << "frame " << i;
            }

        // The published peak is 20·log10 of the block's largest absolute sample per channel. A
        // peak of 0.5 gives about -6.02 dB.
        EXPECT_FLOAT_EQ (p->getPeakDb (0), 20.0f * std::log10 (peakL));
        EXPECT_FLOAT_EQ (p->getPeakDb (1), 20.0f * std::log10 (peakR));
    }
}

TEST (WendraxBlockMeters, TogglingBypassRestartsTheRmsWindow)
{
    auto p = std::make_unique<Processor>();
    p->prepareToPlay (48000.0, 256);

    // The first block runs unbypassed, so its 256 quiet samples belong to a window that the bypass
    // toggle must discard.
    auto quiet = constantBlock (256, 0.25f, 0.25f);
    process (*p, quiet);

    setBypass (*p, true);
    auto loud = constantBlock (256, 1.0f, -1.0f);
    process (*p, loud);
    EXPECT_EQ (p->getRmsDb (0), -100.0f);   // 512 samples seen, but only 256 bypassed ones

    loud = constantBlock (256, 1.0f, -1.0f);
    process (*p, loud);
    // A constant ±1 input has an RMS of 1, which is 0 dB on both channels once 512 bypassed
    // samples have been seen.
    EXPECT_EQ (p->getRmsDb (0), 0.0f);      // exactly the bypassed input
    EXPECT_EQ (p->getRmsDb (1), 0.0f);
}

TEST (WendraxBlockMeters, PrepareToPlayKeepsTheRingsAndThePublishedLevels)
{
    auto p = std::make_unique<Processor>();
    p->prepareToPlay (44100.0, 512);

    auto block = constantBlock (1000, 0.5f, 0.5f);
    process (*p, block);
    auto open = constantBlock (300, 1.0f, 1.0f);   // begins the next window
    process (*p, open);
    const int in = p->getInputRing().writePosition(), out = p->getOutputRing().writePosition();
    const float peak = p->getPeakDb (0), rms = p->getRmsDb (0);
    const float frame = p->getInputRing().frame (0, 5);

    // Preparing again at a different rate and block size must leave the rings, their contents and
    // the published levels exactly as they were.
    p->prepareToPlay (96000.0, 128);

    EXPECT_EQ (p->getInputRing().writePosition(), in);
    EXPECT_EQ (p->getOutputRing().writePosition(), out);
    EXPECT_EQ (p->getPeakDb (0), peak);
    EXPECT_EQ (p->getRmsDb (0), rms);
    EXPECT_EQ (p->getInputRing().frame (0, 5), frame);

    // The running RMS window starts again: the 300 loud samples are not carried over, so 511
    // quiet samples publish nothing and the 512th publishes them alone.
    auto quiet = constantBlock (511, 0.25f, 0.25f);
    process (*p, quiet);
    EXPECT_EQ (p->getRmsDb (0), rms);
    auto last = constantBlock (1, 0.25f, 0.25f);
    process (*p, last);
    // 20·log10(0.25) is about -12.04 dB. The window holds only the 512 quiet samples.
    EXPECT_NEAR (p->getRmsDb (0), 20.0f * std::log10 (0.25f), 1.0e-4f);
}
