// Output meters and analyser rings of the Wendrax processor, driven through the block's hooks.
#include "wendrax/processor/WendraxAudioProcessor.h"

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
    constexpr int ringSize = 16384;

    float ringAt (const std::atomic<float> (&ring)[2][Processor::fifoSize], int ch, int index)
    {
        return ring[ch][index & (ringSize - 1)].load (std::memory_order_relaxed);
    }

    // One output block through the output hook; sample k of the whole run is left (k), right (k).
    void feedOutput (Processor& p, int blockSize, int firstSample, bool bypassed,
                     const std::function<float (int)>& left, const std::function<float (int)>& right)
    {
        std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            l[(size_t) i] = left (firstSample + i);
            r[(size_t) i] = right (firstSample + i);
        }
        p.publishOutput (l.data(), r.data(), blockSize, bypassed);
    }

    float db (double linear) { return (float) (20.0 * std::log10 (linear)); }
}

TEST (WendraxMeters, StartAtTheFloorWithBothRingPositionsAtZero)
{
    auto p = std::make_unique<Processor>();
    EXPECT_EQ (p->peakDbL.load(), -100.0f);
    EXPECT_EQ (p->peakDbR.load(), -100.0f);
    EXPECT_EQ (p->rmsDbL.load(), -100.0f);
    EXPECT_EQ (p->rmsDbR.load(), -100.0f);
    EXPECT_EQ (p->inFifoWrite.load(), 0);
    EXPECT_EQ (p->outFifoWrite.load(), 0);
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
        auto p = std::make_unique<Processor>();

        for (int b = 1; b <= c.blocks; ++b)
        {
            feedOutput (*p, c.blockSize, (b - 1) * c.blockSize, false, c.left, c.right);

            if (b < c.rmsBlock)
            {
                EXPECT_EQ (p->rmsDbL.load(), -100.0f) << "block " << b;
                EXPECT_EQ (p->rmsDbR.load(), -100.0f) << "block " << b;
            }
        }

        EXPECT_NEAR (p->peakDbL.load(), c.peakL, 1.0e-4f);
        EXPECT_NEAR (p->peakDbR.load(), c.peakR, 1.0e-4f);
        EXPECT_NEAR (p->rmsDbL.load(), c.rmsL, 1.0e-4f);
        EXPECT_NEAR (p->rmsDbR.load(), c.rmsR, 1.0e-4f);
        EXPECT_EQ (p->rmsSampleCount, 0);
    }
}

TEST (WendraxMeters, PeakHoldsNothingAcrossBlocksAndRmsStaysUntilTheNextWindow)
{
    auto p = std::make_unique<Processor>();
    const auto loud = [] (int) { return 1.0f; };
    const auto quiet = [] (int) { return 0.1f; };

    feedOutput (*p, 512, 0, false, loud, loud);
    feedOutput (*p, 64, 512, false, quiet, quiet);

    EXPECT_NEAR (p->peakDbL.load(), -20.0f, 1.0e-4f);   // replaced, not held
    EXPECT_NEAR (p->rmsDbL.load(), 0.0f, 1.0e-4f);      // the window of 512 loud samples
    EXPECT_EQ (p->rmsSampleCount, 64);
}

TEST (WendraxMeters, BypassChangeRestartsTheRmsWindow)
{
    auto p = std::make_unique<Processor>();
    const auto processed = [] (int) { return 0.5f; };
    const auto bypassed = [] (int) { return 1.0f; };

    feedOutput (*p, 256, 0, false, processed, processed);
    EXPECT_EQ (p->rmsSampleCount, 256);

    // The first bypassed block would complete a mixed window; it must start a new one instead.
    feedOutput (*p, 256, 256, true, bypassed, bypassed);
    EXPECT_EQ (p->rmsDbL.load(), -100.0f);
    EXPECT_EQ (p->rmsSampleCount, 256);

    feedOutput (*p, 256, 512, true, bypassed, bypassed);
    EXPECT_NEAR (p->rmsDbL.load(), 0.0f, 1.0e-5f);
    EXPECT_NEAR (p->peakDbR.load(), 0.0f, 1.0e-5f);

    // Back to processing: again a fresh window.
    feedOutput (*p, 256, 768, false, processed, processed);
    feedOutput (*p, 256, 1024, false, processed, processed);
    EXPECT_NEAR (p->rmsDbL.load(), db (0.5), 1.0e-4f);

    // prepareToPlay's reset takes the bypass state, so the next bypassed block keeps counting.
    p->resetMetering (true);
    feedOutput (*p, 256, 0, true, bypassed, bypassed);
    EXPECT_EQ (p->rmsSampleCount, 256);
}

TEST (WendraxMeters, NaNSamplesNeverPublishNaNLevels)
{
    auto p = std::make_unique<Processor>();
    const auto withNaN = [] (int k) { return k == 3 ? std::numeric_limits<float>::quiet_NaN() : 0.5f; };

    feedOutput (*p, 512, 0, false, withNaN, withNaN);
    for (const auto* level : { &p->peakDbL, &p->peakDbR, &p->rmsDbL, &p->rmsDbR })
        EXPECT_FALSE (std::isnan (level->load()));

    // The next window is measured afresh.
    feedOutput (*p, 512, 512, false, [] (int) { return 0.5f; }, [] (int) { return 0.5f; });
    EXPECT_NEAR (p->rmsDbL.load(), db (0.5), 1.0e-4f);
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
        auto p = std::make_unique<Processor>();
        int total = 0;

        for (int n : c.blocks)
        {
            // Frame k of the run carries k + 1 on the left and -(k + 1) on the right (exact in float).
            juce::AudioBuffer<float> input (2, n);
            std::vector<float> outL ((size_t) n), outR ((size_t) n);

            for (int i = 0; i < n; ++i)
            {
                const auto v = (float) (total + i + 1);
                input.setSample (0, i, v);
                input.setSample (1, i, -v);
                outL[(size_t) i] = 0.5f * v;
                outR[(size_t) i] = -0.5f * v;
            }

            const int w0 = p->inFifoWrite.load();
            p->writeInputRing (input, n);
            p->publishOutput (outL.data(), outR.data(), n, false);

            EXPECT_EQ (p->inFifoWrite.load(), (w0 + n) & (ringSize - 1));
            EXPECT_EQ (p->outFifoWrite.load(), (w0 + n) & (ringSize - 1));

            // The running counts never wrap; the write position is the count within the ring.
            for (const auto* count : { &p->inFifoCount, &p->outFifoCount })
            {
                EXPECT_EQ (count->stored.load(), (juce::uint64) (total + n));
                EXPECT_EQ (count->started.load(), (juce::uint64) (total + n));
            }

            // The ring holds the block's last min(n, ring size) frames, ending at the position.
            const int kept = std::min (n, ringSize);
            for (int i = n - kept; i < n; ++i)
            {
                const auto v = (float) (total + i + 1);
                const int index = w0 + i;
                ASSERT_EQ (ringAt (p->inFifo, 0, index), v) << "frame " << i;
                ASSERT_EQ (ringAt (p->inFifo, 1, index), -v) << "frame " << i;
                ASSERT_EQ (ringAt (p->outFifo, 0, index), 0.5f * v) << "frame " << i;
                ASSERT_EQ (ringAt (p->outFifo, 1, index), -0.5f * v) << "frame " << i;
            }

            total += n;
        }

        EXPECT_EQ (p->inFifoWrite.load(), total % ringSize);
    }
}

// One writer publishes blocks of random length while a reader follows both rings as the
// analyser does. Each frame carries a running count, so the reader checks that every frame
// it reads is complete and in order. Meant to run under ThreadSanitizer as well.
TEST (WendraxRings, AReaderFollowsTheRingsWhileBlocksAreWritten)
{
    auto p = std::make_unique<Processor>();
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

            p->writeInputRing (buffer, n);
            p->publishOutput (buffer.getReadPointer (0), buffer.getReadPointer (1), n, false);
            written += n;
        }

        done = true;
    });

    int inRead = 0, outRead = 0;
    long long expectedIn = 0, expectedOut = 0;
    bool ok = true;

    const auto follow = [&] (const std::atomic<float> (&ring)[2][Processor::fifoSize],
                             const std::atomic<int>& position, int& own, long long& expected)
    {
        const int published = position.load();
        const int count = (published - own) & (ringSize - 1);

        for (int i = 0; i < count && ok; ++i)
        {
            const float l = ringAt (ring, 0, own + i), r = ringAt (ring, 1, own + i);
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
        follow (p->inFifo, p->inFifoWrite, inRead, expectedIn);
        follow (p->outFifo, p->outFifoWrite, outRead, expectedOut);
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
