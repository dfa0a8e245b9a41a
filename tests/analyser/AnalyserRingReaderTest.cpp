// The analyser's ring reader against the processor's rings: backlogs, stalls longer than a ring,
// and a writing audio thread (also run under ThreadSanitizer); and the meter's ticks over them.
#include "wendrax/editor/AnalyserMeter.h"
#include "wendrax/editor/AnalyserRingReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

namespace
{
    using Processor = WendraxAudioProcessor;
    constexpr int largestBlock = 32768;

    // Frame k of a run carries k + 1 on the left and -(k + 1) on the right (exact in float up to
    // 2^24), so a reader can tell every frame's place and whether its two samples belong together.
    struct Rig
    {
        std::unique_ptr<Processor> processor = std::make_unique<Processor>();
        juce::AudioBuffer<float> buffer { 2, largestBlock };
        juce::MidiBuffer midi;
        long long written = 0;

        Rig()
        {
            processor->prepareToPlay (48000.0, largestBlock);
            // Bypassed, the output ring holds the input too.
            processor->parameters.getParameter ("bypass")->setValueNotifyingHost (1.0f);
        }

        void write (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                const auto v = (float) (written + i + 1);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, -v);
            }

            play (n);
        }

        // Plays the first n frames of the buffer as they are.
        void play (int n)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
            processor->processBlock (block, midi);
            written += n;
        }

        AnalyserRingReader inputReader() const { return AnalyserRingReader (processor->getInputRing()); }
        AnalyserRingReader outputReader() const { return AnalyserRingReader (processor->getOutputRing()); }
    };

    // Every frame is whole and follows the one before it. Answers the run index of the first frame.
    long long checkRun (const std::vector<float>& left, const std::vector<float>& right, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            if (right[(size_t) i] != -left[(size_t) i])
            {
                ADD_FAILURE() << "frame " << i << " mixes " << left[(size_t) i] << " and " << right[(size_t) i];
                return -1;
            }

            if (i > 0 && left[(size_t) i] != left[(size_t) i - 1] + 1.0f)
            {
                ADD_FAILURE() << "frame " << i << ": " << left[(size_t) i] << " after " << left[(size_t) i - 1];
                return -1;
            }
        }

        return n > 0 ? (long long) left[0] - 1 : -1;
    }
}

TEST (AnalyserRingReader, ReadsTheBacklogOrOnlyTheNewestFramesAfterAStall)
{
    const struct { const char* name; std::vector<int> blocks; int expected; } cases[] = {
        { "nothing new", {}, 0 },
        { "one block", { 512 }, 512 },
        { "the largest backlog", { 4096, 4096 }, 8192 },
        { "one frame more", { 4096, 4097 }, 4096 },
        // The write position is back where it was: only a running count can tell.
        { "exactly one ring", { 16384 }, 4096 },
        { "more than a ring", { 20000 }, 4096 },
        { "many blocks of a long stall", std::vector<int> (40, 1000), 4096 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        rig.write (1000);   // written before the reader starts: not new

        auto readers = { rig.inputReader(), rig.outputReader() };

        for (auto& b : c.blocks)
            rig.write (b);

        for (auto reader : readers)
        {
            std::vector<float> left ((size_t) AnalyserMath::maxBacklog), right ((size_t) AnalyserMath::maxBacklog);
            const int n = reader.readNew (left.data(), right.data());
            ASSERT_EQ (n, c.expected);

            if (n > 0)
            {
                // The newest frames, in order, ending with the last one written.
                EXPECT_EQ (checkRun (left, right, n), rig.written - n);
            }

            EXPECT_EQ (reader.readNew (left.data(), right.data()), 0);   // caught up
        }
    }
}

TEST (AnalyserRingReader, LatestFramesEndAtTheWriter)
{
    Rig rig;
    auto reader = rig.outputReader();
    std::vector<float> left (512), right (512);

    EXPECT_EQ (reader.readLatest (left.data(), right.data(), 512), 0);

    rig.write (100);
    ASSERT_EQ (reader.readLatest (left.data(), right.data(), 512), 100);
    EXPECT_EQ (checkRun (left, right, 100), 0);

    rig.write (20000);
    ASSERT_EQ (reader.readLatest (left.data(), right.data(), 512), 512);
    EXPECT_EQ (checkRun (left, right, 512), rig.written - 512);
}

// An audio thread writes blocks of random length as fast as it can while the reader follows
// both rings: every frame read is whole, runs are in order, and reads never go back.
TEST (AnalyserRingReader, FollowsTheRingsWhileAnAudioThreadWrites)
{
    Rig rig;
    constexpr int readerRounds = 300;
    constexpr long long mostFrames = 15000000;   // the frames' values stay exact in float
    std::atomic<bool> stopWriting { false }, done { false };

    auto inReader = rig.inputReader();
    auto outReader = rig.outputReader();

    std::thread audio ([&]
    {
        std::mt19937 rng (11);
        std::uniform_int_distribution<int> lengths (1, 4096);

        while (! stopWriting.load())
        {
            if (rig.written < mostFrames)
                rig.write (lengths (rng));
            else
                std::this_thread::yield();
        }

        done = true;
    });

    std::vector<float> left ((size_t) AnalyserMath::maxBacklog), right ((size_t) AnalyserMath::maxBacklog);
    std::vector<float> ringLeft ((size_t) Processor::fifoSize), ringRight ((size_t) Processor::fifoSize);
    long long nextIn = 0, nextOut = 0;
    bool ok = true;

    const auto follow = [&] (AnalyserRingReader& reader, long long& next)
    {
        const int n = reader.readNew (left.data(), right.data());
        if (n == 0)
            return;

        const auto first = checkRun (left, right, n);
        ok = ok && first >= next && n <= AnalyserMath::maxBacklog;
        EXPECT_GE (first, next);
        next = first + n;
    };

    // Reads while the writer writes, then once more after it stopped.
    for (int round = 0; ok; ++round)
    {
        if (round == readerRounds)
            stopWriting = true;

        const bool finished = done.load();
        follow (inReader, nextIn);
        follow (outReader, nextOut);

        const int n = outReader.readLatest (left.data(), right.data(), AnalyserMath::correlationFrames);
        ok = ok && (n == 0 || checkRun (left, right, n) >= 0);

        // A copy of the whole ring takes long enough for the writer to replace its oldest
        // frames meanwhile: those must be cut, not mixed in.
        const int whole = outReader.readLatest (ringLeft.data(), ringRight.data(), Processor::fifoSize);
        ok = ok && (whole == 0 || checkRun (ringLeft, ringRight, whole) >= 0);

        if (finished)
            break;

        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    stopWriting = true;
    audio.join();
    EXPECT_TRUE (ok);
    EXPECT_EQ (nextIn, rig.written);    // the last read reaches the last frame
    EXPECT_EQ (nextOut, rig.written);
}

// Over time: when the host stops, the correlation settles on the last
// frames it played while the dots fade out; silence lets both values glide to zero.
TEST (AnalyserMeter, FollowsThePlayedSignalAndFadesWhenItStops)
{
    Rig rig;
    rig.processor->parameters.getParameter ("bypass")->setValueNotifyingHost (0.0f);
    AnalyserMeter meter (*rig.processor);
    const AnalyserMeter::Settings settings { AnalyserMath::releaseCoefficient (0.15f), AnalyserMath::releaseCoefficient (0.15f),
                                             AnalyserMath::releaseCoefficient (0.15f), 1.0f };

    // 1 kHz, left at half the right's level, in phase.
    for (int i = 0; i < 2048; ++i)
    {
        const auto v = 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * (float) i / 48000.0f + 0.3f);
        rig.buffer.setSample (0, i, 0.5f * v);
        rig.buffer.setSample (1, i, v);
    }

    rig.play (2048);
    meter.tick (settings);
    EXPECT_EQ (meter.outputDots().size(), 512u);   // every fourth frame
    EXPECT_EQ (meter.inputDots().size(), 512u);

    for (int t = 0; t < 120; ++t)
        meter.tick (settings);

    EXPECT_NEAR (meter.measured().correlation, 1.0f, 1.0e-3f);
    EXPECT_NEAR (meter.measured().balance, (1.0f - 0.25f) / (1.0f + 0.25f), 1.0e-3f);
    EXPECT_TRUE (meter.outputDots().empty());
    EXPECT_TRUE (meter.inputDots().empty());

    rig.buffer.clear();
    rig.play (2048);
    meter.tick (settings);
    EXPECT_TRUE (meter.outputDots().empty());   // silence gives no dots

    const float corr = meter.measured().correlation;
    meter.tick (settings);
    EXPECT_FLOAT_EQ (meter.measured().correlation, corr * settings.corrCoeff);
}

// A window that was not on screen takes its ticks together: with no frames arriving meanwhile,
// the values glide and the dots fade as far as that many ticks take them, one by one.
TEST (AnalyserMeter, TicksTakenTogetherGlideAndFadeAsFarAsThoseTicksOneByOne)
{
    Rig rig;
    rig.processor->parameters.getParameter ("bypass")->setValueNotifyingHost (0.0f);
    AnalyserMeter together (*rig.processor), oneByOne (*rig.processor);
    const AnalyserMeter::Settings settings { AnalyserMath::releaseCoefficient (0.15f), AnalyserMath::releaseCoefficient (0.3f),
                                             AnalyserMath::releaseCoefficient (0.5f), 1.0f };

    // Left at a third of the right's level, in anti-phase.
    for (int i = 0; i < 2048; ++i)
    {
        const auto v = 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 440.0f * (float) i / 48000.0f);
        rig.buffer.setSample (0, i, -v / 3.0f);
        rig.buffer.setSample (1, i, v);
    }
    rig.play (2048);
    for (auto* m : { &together, &oneByOne })
        m->tick (settings);
    ASSERT_GT (together.outputDots().size(), 500u);   // every fourth frame but the few near zero

    for (const int ticks : { 10, 26 })
    {
        SCOPED_TRACE (ticks);
        together.tick (settings, ticks);
        for (int i = 0; i < ticks; ++i)
            oneByOne.tick (settings);

        EXPECT_NEAR (together.measured().correlation, oneByOne.measured().correlation, 1.0e-4f);
        EXPECT_NEAR (together.measured().balance, oneByOne.measured().balance, 1.0e-4f);
        ASSERT_EQ (together.outputDots().size(), oneByOne.outputDots().size());
        ASSERT_EQ (together.inputDots().size(), oneByOne.inputDots().size());
        for (size_t i = 0; i < together.outputDots().size(); ++i)
            ASSERT_NEAR (together.outputDots()[i].alpha, oneByOne.outputDots()[i].alpha, 1.0e-4f) << i;
    }

    // By hand: 36 ticks after their first the dots hold e^(-36 / 9) of their light (release
    // 0.15 s), below the floor: gone. The correlation (release 0.3 s) glides towards -1, each
    // tick leaving e^(-1 / 18) of the way: 37 ticks in all.
    EXPECT_TRUE (together.outputDots().empty());
    EXPECT_NEAR (together.measured().correlation, -1.0f + std::exp (-37.0f / 18.0f), 1.0e-3f);
}
