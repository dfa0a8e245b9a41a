// Output meters and analyser rings of the Wendrax processor. With "bypass" on, a block's output
// is its input untouched, so the meters and the output ring see exactly the samples fed in.
#include "MeteringSteps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
    using Processor = WendraxAudioProcessor;
    using meteringsteps::ringSize;

    // A processor ready for blocks, bypassed unless asked otherwise.
    std::unique_ptr<Processor> prepared (bool bypassed = true)
    {
        auto p = std::make_unique<Processor>();
        p->parameters.getParameter ("bypass")->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        p->prepareToPlay (48000.0, 512);
        return p;
    }

    using meteringsteps::setBypass;

    // One block through processBlock; sample k of the whole run is left (k), right (k). With
    // bypass on, the output the meters measure is exactly that.
    void feedOutput (Processor& p, int blockSize, int firstSample, bool bypassed,
                     const std::function<float (int)>& left, const std::function<float (int)>& right)
    {
        setBypass (p, bypassed);
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            buffer.setSample (0, i, left (firstSample + i));
            buffer.setSample (1, i, right (firstSample + i));
        }
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

    float db (double linear) { return (float) (20.0 * std::log10 (linear)); }
}

TEST (WendraxMeters, StartAtTheFloorWithBothRingPositionsAtZero)
{
    auto p = std::make_unique<Processor>();
    for (int ch : { 0, 1 })
    {
        EXPECT_EQ (p->getPeakDb (ch), -100.0f);
        EXPECT_EQ (p->getRmsDb (ch), -100.0f);
    }
    EXPECT_EQ (p->getInputRing().writePosition(), 0);
    EXPECT_EQ (p->getOutputRing().writePosition(), 0);
}

TEST (WendraxMeters, PeakAndRmsLevelsFollowTheBlocks)
{
    struct Case
    {
        const char* name;
        int blockSize, blocks;
        std::function<float (int)> left, right;
        float peakL, peakR;          // after the last block
        int rmsBlock;                // 1-based block after which the RMS is first published
        float rmsL, rmsR;
    };

    const auto constant = [] (float v) { return [v] (int) { return v; }; };
    // Full scale for the first 512 samples, then silence: tells a 512-sample window from 600.
    const auto fullThenSilent = [] (int k) { return k < 512 ? 1.0f : 0.0f; };

    const Case cases[] = {
        { "silence", 512, 1, constant (0.0f), constant (0.0f), -99.0f, -99.0f, 1, -99.0f, -99.0f },
        { "full scale", 512, 1, constant (1.0f), constant (-1.0f), 0.0f, 0.0f, 1, 0.0f, 0.0f },
        { "1e-6 is clamped to the floor", 512, 1, constant (1.0e-6f), constant (0.0f), -100.0f, -99.0f, 1, -100.0f, -99.0f },
        { "half scale, 64-sample blocks", 64, 8, constant (0.5f), constant (0.25f), db (0.5), db (0.25), 8, db (0.5), db (0.25) },
        { "100-sample blocks measure 600 samples", 100, 6, fullThenSilent, constant (0.5f), 0.0f, db (0.5), 6,
          db (std::sqrt (512.0 / 600.0)), db (0.5) },
        { "one long block", 2048, 1, [] (int k) { return (k % 2 == 0) ? 0.5f : -0.5f; }, constant (0.1f), db (0.5), db (0.1), 1,
          db (0.5), db (0.1) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = prepared();

        for (int b = 1; b <= c.blocks; ++b)
        {
            feedOutput (*p, c.blockSize, (b - 1) * c.blockSize, true, c.left, c.right);

            if (b < c.rmsBlock)
            {
                EXPECT_EQ (p->getRmsDb (0), -100.0f) << "block " << b;
                EXPECT_EQ (p->getRmsDb (1), -100.0f) << "block " << b;
            }
        }

        EXPECT_NEAR (p->getPeakDb (0), c.peakL, 1.0e-4f);
        EXPECT_NEAR (p->getPeakDb (1), c.peakR, 1.0e-4f);
        EXPECT_NEAR (p->getRmsDb (0), c.rmsL, 1.0e-4f);
        EXPECT_NEAR (p->getRmsDb (1), c.rmsR, 1.0e-4f);

        // The window that was published is closed: the next 512 samples are measured alone.
        const auto quarter = [] (int) { return 0.25f; };
        feedOutput (*p, 512, 0, true, quarter, quarter);
        EXPECT_NEAR (p->getRmsDb (0), db (0.25), 1.0e-4f);
        EXPECT_NEAR (p->getRmsDb (1), db (0.25), 1.0e-4f);
    }
}

TEST (WendraxMeters, PeakHoldsNothingAcrossBlocksAndRmsStaysUntilTheNextWindow)
{
    auto p = prepared();
    const auto loud = [] (int) { return 1.0f; };
    const auto quiet = [] (int) { return 0.1f; };

    feedOutput (*p, 512, 0, true, loud, loud);
    feedOutput (*p, 64, 512, true, quiet, quiet);

    EXPECT_NEAR (p->getPeakDb (0), -20.0f, 1.0e-4f);   // replaced, not held
    EXPECT_NEAR (p->getRmsDb (0), 0.0f, 1.0e-4f);      // the window of 512 loud samples

    // The quiet 64 opened the next window: 448 more complete it, all quiet.
    feedOutput (*p, 447, 576, true, quiet, quiet);
    EXPECT_NEAR (p->getRmsDb (0), 0.0f, 1.0e-4f);
    feedOutput (*p, 1, 1023, true, quiet, quiet);
    EXPECT_NEAR (p->getRmsDb (0), -20.0f, 1.0e-4f);
}

TEST (WendraxMeters, BypassChangeRestartsTheRmsWindow)
{
    // Processing at the defaults passes a level of 0.5 within rounding.
    auto p = prepared (false);
    const auto processed = [] (int) { return 0.5f; };
    const auto bypassed = [] (int) { return 1.0f; };

    feedOutput (*p, 256, 0, false, processed, processed);
    EXPECT_EQ (p->getRmsDb (0), -100.0f);

    // The first bypassed block would complete a mixed window; it must start a new one instead.
    feedOutput (*p, 256, 256, true, bypassed, bypassed);
    EXPECT_EQ (p->getRmsDb (0), -100.0f);

    feedOutput (*p, 256, 512, true, bypassed, bypassed);
    EXPECT_NEAR (p->getRmsDb (0), 0.0f, 1.0e-5f);
    EXPECT_NEAR (p->getPeakDb (1), 0.0f, 1.0e-5f);

    // Back to processing: again a fresh window.
    feedOutput (*p, 256, 768, false, processed, processed);
    EXPECT_NEAR (p->getRmsDb (0), 0.0f, 1.0e-5f);
    feedOutput (*p, 256, 1024, false, processed, processed);
    EXPECT_NEAR (p->getRmsDb (0), db (0.5), 1.0e-4f);

    // prepareToPlay restarts the window: the blocks after it are measured without those before.
    const auto quarter = [] (int) { return 0.25f; };
    feedOutput (*p, 256, 0, false, processed, processed);
    p->prepareToPlay (48000.0, 512);
    feedOutput (*p, 256, 0, false, quarter, quarter);
    EXPECT_NEAR (p->getRmsDb (0), db (0.5), 1.0e-4f);
    feedOutput (*p, 256, 0, false, quarter, quarter);
    EXPECT_NEAR (p->getRmsDb (0), db (0.25), 1.0e-4f);
}

TEST (WendraxMeters, NaNSamplesNeverPublishNaNLevels)
{
    auto p = prepared();
    const auto withNaN = [] (int k) { return k == 3 ? std::numeric_limits<float>::quiet_NaN() : 0.5f; };

    feedOutput (*p, 512, 0, true, withNaN, withNaN);
    for (int ch : { 0, 1 })
    {
        EXPECT_FALSE (std::isnan (p->getPeakDb (ch)));
        EXPECT_FALSE (std::isnan (p->getRmsDb (ch)));
    }

    // The next window is measured afresh.
    feedOutput (*p, 512, 512, true, [] (int) { return 0.5f; }, [] (int) { return 0.5f; });
    EXPECT_NEAR (p->getRmsDb (0), db (0.5), 1.0e-4f);
}

TEST (WendraxRings, PositionsWrapAndALongBlockKeepsItsLastFrames)
{
    struct Case { const char* name; std::vector<int> blocks; };
    const Case cases[] = {
        { "blocks adding up to one ring", { 4096, 4096, 4096, 4096 } },
        { "odd blocks across the end", { 1000, 15000, 777 } },
        { "a 20000-frame block after an offset", { 1000, 20000 } },
        { "a block of exactly the ring size", { 5, 16384 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A trim of -6.0206 dB halves the output (within rounding), so the two rings differ.
        auto p = prepared (false);
        p->parameters.getParameter ("trimOut")->setValueNotifyingHost (
            p->parameters.getParameter ("trimOut")->convertTo0to1 (-6.0f));
        p->prepareToPlay (48000.0, 512);
        const auto in = p->getInputRing(), out = p->getOutputRing();
        const float trim = std::pow (10.0f, -6.0f / 20.0f);
        int total = 0;

        for (int n : c.blocks)
        {
            // Frame k of the run carries k + 1 on the left and -(k + 1) on the right (exact in float).
            juce::AudioBuffer<float> buffer (2, n);
            for (int i = 0; i < n; ++i)
            {
                const auto v = (float) (total + i + 1);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, -v);
            }

            const int w0 = in.writePosition();
            juce::MidiBuffer midi;
            p->processBlock (buffer, midi);

            EXPECT_EQ (in.writePosition(), (w0 + n) & (ringSize - 1));
            EXPECT_EQ (out.writePosition(), (w0 + n) & (ringSize - 1));

            // The running counts never wrap; the write position is the count within the ring.
            for (const auto& ring : { in, out })
                EXPECT_EQ (ring.framesStored(), (juce::uint64) (total + n));

            // The ring holds the block's last min(n, ring size) frames, ending at the position;
            // the output ring holds the block's output.
            const int kept = std::min (n, ringSize);
            for (int i = n - kept; i < n; ++i)
            {
                const auto v = (float) (total + i + 1);
                const int index = w0 + i;
                ASSERT_EQ (in.frame (0, index), v) << "frame " << i;
                ASSERT_EQ (in.frame (1, index), -v) << "frame " << i;
                ASSERT_EQ (out.frame (0, index), buffer.getSample (0, i)) << "frame " << i;
                ASSERT_EQ (out.frame (1, index), buffer.getSample (1, i)) << "frame " << i;
                ASSERT_NEAR (out.frame (0, index), trim * v, 2.0e-6f * v) << "frame " << i;
            }

            total += n;
        }

        EXPECT_EQ (in.writePosition(), total % ringSize);
    }
}

// One writer publishes blocks of random length while a reader follows both rings as the
// analyser does. Each frame carries a running count, so the reader checks that every frame
// it reads is complete and in order. Meant to run under ThreadSanitizer as well.
TEST (WendraxRings, AReaderFollowsTheRingsWhileBlocksAreWritten)
{
    auto p = prepared();
    constexpr int totalFrames = 1500000;
    constexpr int maxBlock = 2048;
    constexpr int period = 1 << 20;   // counts stay exact in float

    std::atomic<long long> readerTotal { 0 };
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        std::mt19937 rng (7);
        std::uniform_int_distribution<int> lengths (1, maxBlock);
        juce::AudioBuffer<float> buffer (2, maxBlock);
        long long written = 0;

        while (written < totalFrames)
        {
            // Keep the reader within reach, as a real-time writer and a 16 ms reader are.
            while (written - readerTotal.load() > 8192 - maxBlock)
                std::this_thread::yield();

            const int n = (int) std::min<long long> (lengths (rng), totalFrames - written);
            for (int i = 0; i < n; ++i)
            {
                const auto v = (float) ((written + i) % period);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, -v);
            }

            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
            juce::MidiBuffer midi;
            p->processBlock (block, midi);
            written += n;
        }

        done = true;
    });

    int inRead = 0, outRead = 0;
    long long expectedIn = 0, expectedOut = 0;
    bool ok = true;

    const auto follow = [&] (const Processor::RingReader& ring, int& own, long long& expected)
    {
        const int published = ring.writePosition();
        const int count = (published - own) & (ringSize - 1);

        for (int i = 0; i < count && ok; ++i)
        {
            const float l = ring.frame (0, own + i), r = ring.frame (1, own + i);
            const auto want = (float) (expected % period);
            if (l != want || r != -want)
            {
                ADD_FAILURE() << "frame " << expected << ": " << l << ", " << r;
                ok = false;
            }
            ++expected;
        }

        own = published;
    };

    while (ok)
    {
        const bool finished = done.load();
        follow (p->getInputRing(), inRead, expectedIn);
        follow (p->getOutputRing(), outRead, expectedOut);
        readerTotal = std::min (expectedIn, expectedOut);

        if (finished && expectedIn >= totalFrames && expectedOut >= totalFrames)
            break;

        std::this_thread::yield();
    }

    if (! ok)
        readerTotal = totalFrames;   // let the writer finish

    writer.join();
    EXPECT_TRUE (ok);
    EXPECT_EQ (expectedIn, totalFrames);
    EXPECT_EQ (expectedOut, totalFrames);
}
