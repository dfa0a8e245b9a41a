// The meters and rings as the block feeds them: processBlock with the bypass parameter.
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace
{
    using Processor = WendraxAudioProcessor;
    constexpr int ringSize = Processor::fifoSize;

    void setBypass (Processor& p, bool on)
    {
        p.parameters.getParameter ("bypass")->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    void process (Processor& p, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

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

    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);

    for (int n : { 300, 16000, 700 })
    {
        SCOPED_TRACE (n);
        juce::AudioBuffer<float> buffer (2, n);
        float peakL = 0.0f, peakR = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, dist (rng));
            buffer.setSample (1, i, 0.5f * dist (rng));
            peakL = std::max (peakL, std::abs (buffer.getSample (0, i)));
            peakR = std::max (peakR, std::abs (buffer.getSample (1, i)));
        }

        const int w0 = p->inFifoWrite.load();
        process (*p, buffer);

        EXPECT_EQ (p->outFifoWrite.load(), p->inFifoWrite.load());
        EXPECT_EQ (p->inFifoWrite.load(), (w0 + n) % ringSize);

        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const int index = (w0 + i) & (ringSize - 1);
                ASSERT_EQ (p->outFifo[ch][index].load(), p->inFifo[ch][index].load()) << "frame " << i;
                ASSERT_EQ (p->inFifo[ch][index].load(), buffer.getSample (ch, i)) << "frame " << i;
            }

        EXPECT_FLOAT_EQ (p->peakDbL.load(), 20.0f * std::log10 (peakL));
        EXPECT_FLOAT_EQ (p->peakDbR.load(), 20.0f * std::log10 (peakR));
    }
}

TEST (WendraxBlockMeters, TogglingBypassRestartsTheRmsWindow)
{
    auto p = std::make_unique<Processor>();
    p->prepareToPlay (48000.0, 256);

    auto quiet = constantBlock (256, 0.25f, 0.25f);
    process (*p, quiet);

    setBypass (*p, true);
    auto loud = constantBlock (256, 1.0f, -1.0f);
    process (*p, loud);
    EXPECT_EQ (p->rmsDbL.load(), -100.0f);   // 512 samples seen, but only 256 bypassed ones

    loud = constantBlock (256, 1.0f, -1.0f);
    process (*p, loud);
    EXPECT_EQ (p->rmsDbL.load(), 0.0f);      // exactly the bypassed input
    EXPECT_EQ (p->rmsDbR.load(), 0.0f);
}

TEST (WendraxBlockMeters, PrepareToPlayKeepsTheRingsAndThePublishedLevels)
{
    auto p = std::make_unique<Processor>();
    p->prepareToPlay (44100.0, 512);

    auto block = constantBlock (1000, 0.5f, 0.5f);
    process (*p, block);
    const int in = p->inFifoWrite.load(), out = p->outFifoWrite.load();
    const float peak = p->peakDbL.load(), rms = p->rmsDbL.load();
    const float frame = p->inFifo[0][5].load();

    p->prepareToPlay (96000.0, 128);

    EXPECT_EQ (p->inFifoWrite.load(), in);
    EXPECT_EQ (p->outFifoWrite.load(), out);
    EXPECT_EQ (p->peakDbL.load(), peak);
    EXPECT_EQ (p->rmsDbL.load(), rms);
    EXPECT_EQ (p->inFifo[0][5].load(), frame);
    EXPECT_EQ (p->rmsSampleCount, 0);
}
