// Tessik's audio path driven directly: the compensation of a partner's gain plus the trim,
// their ramps, the channel rules, the output meter and what a corrupt record can do.
#include "TessikTestSupport.h"

#include "common/BusLayoutRules.h"
#include "common/LinkTimerTestAccess.h"
#include "common/NumberTexts.h"

#include <atomic>
#include <thread>

using namespace tessiktest;

namespace
{
    class TessikProcessor : public LinkFixture {};

    struct PartnerCase
    {
        const char* name;
        float partnerGainDb;
        bool partnerBypassed;
        float trimDb;
        bool tessikBypassed;
        float totalDb;
    };
}

TEST_F (TessikProcessor, CompensatesThePartnerPlusTrimAfterOneRamp)
{
    const PartnerCase cases[] = {
        { "partner +6, trim +1.5",               6.0f, false,  1.5f, false, -4.5f },
        { "Tessik bypassed keeps compensation",   6.0f, false,  1.5f, true,  -6.0f },
        { "partner bypassed keeps the trim",      6.0f, true,   2.0f, false,  2.0f },
        { "negative partner gain, negative trim", -12.0f, false, -3.0f, false, 9.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        GainLinkChannel partner;
        ASSERT_TRUE (partner.create (1, 0.0f, false));

        TessikAudioProcessor tessik;
        ASSERT_EQ (tessik.getCurrentLinkId(), 1);

        tessik.prepareToPlay (48000.0, 512);
        setParameter (tessik, tessik.parameters, "trim", c.trimDb);
        setParameter (tessik, tessik.parameters, "bypass", c.tessikBypassed ? 1.0f : 0.0f);
        partner.publish (c.partnerGainDb, c.partnerBypassed);

        // The total is the targets' sum from the first block on, while the gain still ramps.
        const auto first = processConstant (tessik, 2, 64, 1.0f);
        EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), c.totalDb);
        float written = 0.0f;
        ASSERT_TRUE (partner.readTotalApplied (written));
        EXPECT_FLOAT_EQ (written, c.totalDb);
        EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), c.partnerGainDb);
        EXPECT_EQ (tessik.isPeerBypassed(), c.partnerBypassed);
        EXPECT_GT (std::abs (first.getSample (0, 63) - gainOf (c.totalDb)), 1.0e-3f);

        // 0.15 s at 48 kHz: the 7200th sample lands on the total, the one before does not.
        const auto rest = processSamples (tessik, 2, 7200 - 64, 64, 1.0f);
        EXPECT_FLOAT_EQ (rest.back(), gainOf (c.totalDb));
        EXPECT_NE (rest[rest.size() - 2], rest.back());

        const auto settled = processConstant (tessik, 2, 128, 0.5f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_FLOAT_EQ (settled.getSample (ch, i), 0.5f * gainOf (c.totalDb));
    }
}

// A host's text runs at the number it means, also where JUCE's own reader reads another.
TEST_F (TessikProcessor, TrimReadsTheNumberAHostsTextMeans)
{
    TessikAudioProcessor tessik;
    auto* trim = tessik.parameters.getParameter ("trim");
    ASSERT_NE (trim, nullptr);
    for (const auto& n : NumberTexts::all())
        EXPECT_EQ (trim->getValueForText (n.text), trim->convertTo0to1 ((float) n.meaning)) << n.why;
}

TEST_F (TessikProcessor, RampLengthFollowsTheSampleRate)
{
    struct Case { double sampleRate; int steps; };
    const Case cases[] = { { 0.0, 6615 }, { 44100.0, 6615 }, { 48000.0, 7200 }, { 96000.0, 14400 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        TessikAudioProcessor tessik;
        if (c.sampleRate > 0.0)   // 0: never prepared, the ramp of construction
            tessik.prepareToPlay (c.sampleRate, 480);

        setParameter (tessik, tessik.parameters, "trim", 6.0f);
        const auto out = processSamples (tessik, 2, c.steps + 10, 480, 1.0f);

        // Linear in dB: halfway at half the steps, still short of the target 1 % before the end,
        // exactly on it at the last step.
        EXPECT_NEAR (out[0], gainOf (6.0f / (float) c.steps), 1.0e-5f);
        EXPECT_NEAR (out[(size_t) c.steps / 2 - 1], gainOf (3.0f), 1.0e-3f);
        EXPECT_LT (out[(size_t) (c.steps - 1 - c.steps / 100)], gainOf (5.95f));
        EXPECT_FLOAT_EQ (out[(size_t) c.steps - 1], gainOf (6.0f));
        EXPECT_FLOAT_EQ (out.back(), gainOf (6.0f));
    }
}

TEST_F (TessikProcessor, ChannelsBeyondEightPassUnchangedButAreMetered)
{
    TessikAudioProcessor tessik;
    tessik.setPlayConfigDetails (10, 2, 48000.0, 256);
    ASSERT_EQ (tessik.getTotalNumInputChannels(), 10);
    setParameter (tessik, tessik.parameters, "trim", 6.0f);
    tessik.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (10, 256);
    for (int ch = 0; ch < 10; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), ch == 9 ? 0.9f : 0.1f, 256);
    juce::MidiBuffer midi;
    tessik.processBlock (buffer, midi);

    for (int ch = 0; ch < 10; ++ch)
    {
        SCOPED_TRACE (ch);
        const float expected = ch < 8 ? 0.1f * gainOf (6.0f) : (ch == 9 ? 0.9f : 0.1f);
        EXPECT_FLOAT_EQ (buffer.getSample (ch, 0), expected);
        EXPECT_FLOAT_EQ (buffer.getSample (ch, 255), expected);
    }

    // Channel 10, ungained, holds the block's peak; all ten channels make up the RMS window.
    EXPECT_NEAR (tessik.getPeakDb(), 20.0f * std::log10 (0.9f), 1.0e-4f);
    const float g = 0.1f * gainOf (6.0f);
    const float meanSquare = (8.0f * g * g + 0.01f + 0.81f) / 10.0f;
    EXPECT_NEAR (tessik.getRmsDb(), 10.0f * std::log10 (meanSquare), 1.0e-3f);
}

TEST_F (TessikProcessor, MonoInputWithStereoOutputClearsTheSecondChannel)
{
    TessikAudioProcessor tessik;
    tessik.setPlayConfigDetails (1, 2, 48000.0, 64);
    ASSERT_EQ (tessik.getTotalNumInputChannels(), 1);
    ASSERT_EQ (tessik.getTotalNumOutputChannels(), 2);
    setParameter (tessik, tessik.parameters, "trim", -6.0f);
    tessik.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 64);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.7f, 64);   // leftovers
    juce::MidiBuffer midi;
    tessik.processBlock (buffer, midi);

    EXPECT_FLOAT_EQ (buffer.getSample (0, 10), 0.5f * gainOf (-6.0f));
    EXPECT_EQ (buffer.getMagnitude (1, 0, 64), 0.0f);
}

TEST_F (TessikProcessor, UnderTheHostsBypassTheAudioPassesAndTheLinkAndMeterGoOn)
{
    // Mono in, stereo out: the framework's own bypass passes the input and clears the rest.
    GainLinkChannel partner;
    ASSERT_TRUE (partner.create (1, 0.0f, false));
    TessikAudioProcessor tessik;
    tessik.setPlayConfigDetails (1, 2, 48000.0, 64);
    tessik.prepareToPlay (48000.0, 64);
    setParameter (tessik, tessik.parameters, "trim", 2.0f);
    partner.publish (6.0f, false);
    processSamples (tessik, 2, 7200, 64, 1.0f);
    ASSERT_FLOAT_EQ (tessik.getTotalAppliedDb(), -4.0f);
    EXPECT_FALSE (tessik.isHostBypassed());

    // Lumora moves to +3 dB while the host bypasses Tessik, whose input changes.
    partner.publish (3.0f, false);
    juce::AudioBuffer<float> buffer (2, 64), input (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, 0.3f * std::sin (0.37f * (float) i));
        buffer.setSample (1, i, 0.7f);   // leftovers
    }
    input.makeCopyOf (buffer);
    juce::MidiBuffer midi;
    tessik.processBlockBypassed (buffer, midi);

    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << i;
    EXPECT_EQ (buffer.getMagnitude (1, 0, 64), 0.0f);
    EXPECT_TRUE (tessik.isHostBypassed());

    // The record is read, the total applied (none) written back, the output measured.
    EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), 3.0f);
    EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), 0.0f);
    float written = -1.0f;
    ASSERT_TRUE (partner.readTotalApplied (written));
    EXPECT_FLOAT_EQ (written, 0.0f);
    EXPECT_NEAR (tessik.getPeakDb(), 20.0f * std::log10 (input.getMagnitude (0, 0, 64)), 1.0e-4f);

    // Back from the bypass, the compensation ramps on from where it stood (-6 dB) to -3 dB.
    const auto back = processConstant (tessik, 2, 64, 1.0f);
    EXPECT_FALSE (tessik.isHostBypassed());
    EXPECT_NEAR (back.getSample (0, 0), gainOf (-6.0f + 3.0f / 7200.0f + 2.0f), 1.0e-5f);
    EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), -1.0f);
    ASSERT_TRUE (partner.readTotalApplied (written));
    EXPECT_FLOAT_EQ (written, -1.0f);
}

TEST_F (TessikProcessor, AcceptsAnyInputBesideAMonoOrStereoOutput)
{
    TessikAudioProcessor tessik;
    for (const auto& rule : BusLayoutRules::rules())
    {
        SCOPED_TRACE (BusLayoutRules::describe (rule));
        EXPECT_EQ (tessik.isBusesLayoutSupported (BusLayoutRules::layoutOf (rule)), rule.tessik);
    }
}

TEST_F (TessikProcessor, OutputMeterFloorsAndWindows)
{
    TessikAudioProcessor tessik;
    EXPECT_EQ (tessik.getPeakDb(), -60.0f);
    EXPECT_EQ (tessik.getRmsDb(), -60.0f);
    tessik.prepareToPlay (48000.0, 512);

    // 128 stereo frames are 256 squares: the RMS waits for the second block.
    processConstant (tessik, 2, 128, 0.0f);
    EXPECT_EQ (tessik.getPeakDb(), -100.0f);
    EXPECT_EQ (tessik.getRmsDb(), -60.0f);
    processConstant (tessik, 2, 128, 0.0f);
    EXPECT_EQ (tessik.getRmsDb(), -100.0f);

    processConstant (tessik, 2, 300, 0.5f);
    EXPECT_NEAR (tessik.getPeakDb(), 20.0f * std::log10 (0.5f), 1.0e-4f);
    EXPECT_NEAR (tessik.getRmsDb(), 20.0f * std::log10 (0.5f), 1.0e-4f);

    // A NaN sample from the host neither reaches the peak nor wedges the RMS.
    juce::AudioBuffer<float> buffer (2, 300);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.25f, 300);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.25f, 300);
    buffer.setSample (1, 17, std::numeric_limits<float>::quiet_NaN());
    juce::MidiBuffer midi;
    tessik.processBlock (buffer, midi);
    EXPECT_NEAR (tessik.getPeakDb(), 20.0f * std::log10 (0.25f), 1.0e-4f);
    EXPECT_TRUE (std::isfinite (tessik.getRmsDb()));
    EXPECT_NEAR (tessik.getRmsDb(), 20.0f * std::log10 (0.25f), 0.01f);
}

TEST_F (TessikProcessor, ReadsOnlyValidFreshRecords)
{
    struct Case { const char* name; juce::int64 stampAgeMs; bool valid; bool accepted; };
    const Case cases[] = {
        { "just written",        0,     true,  true  },
        { "exactly 6000 ms old", 6000,  true,  true  },
        { "6001 ms old",         6001,  true,  false },
        { "stamp in the future", -1,    true,  false },
        { "valid flag clear",    0,     false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        env.setNow (startMs);

        GainLinkChannel partner;
        ASSERT_TRUE (partner.create (1, 3.0f, false));
        TessikAudioProcessor tessik;
        tessik.prepareToPlay (48000.0, 64);
        ASSERT_FLOAT_EQ (tessik.getPeerGainDb(), 3.0f);

        partner.publish (9.0f, true);   // stamped at startMs
        if (! c.valid)
            partner.clearValid();
        env.setNow (startMs + c.stampAgeMs);

        processConstant (tessik, 2, 64, 1.0f);
        EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), c.accepted ? 9.0f : 3.0f);
        EXPECT_EQ (tessik.isPeerBypassed(), c.accepted);
        EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), c.accepted ? 0.0f : -3.0f);

        // The total goes into the record whether or not the record was read.
        float written = 1.0f;
        ASSERT_TRUE (partner.readTotalApplied (written));
        EXPECT_FLOAT_EQ (written, tessik.getTotalAppliedDb());
    }
}

TEST_F (TessikProcessor, CorruptRecordCannotBlastTheOutput)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct Case { const char* name; float gainDb; std::uint8_t bypassByte; float peerDb; bool peerBypassed; };
    const Case cases[] = {
        //                                    planted        accepted as
        { "NaN gain",                nan,     0,     3.0f,  false },
        { "+infinity",               inf,     0,     3.0f,  false },
        { "-infinity",              -inf,     0,     3.0f,  false },
        { "+1e30 dB",                1.0e30f, 0,    48.0f,  false },
        { "-1e30 dB",               -1.0e30f, 0,   -48.0f,  false },
        { "-400 dB",                -400.0f,  0,   -48.0f,  false },
        { "bypass byte 2",           6.0f,    2,     6.0f,  true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        GainLinkChannel partner;
        ASSERT_TRUE (partner.create (1, 3.0f, false));
        TessikAudioProcessor tessik;
        setParameter (tessik, tessik.parameters, "trim", 12.0f);
        tessik.prepareToPlay (48000.0, 256);

        RawRecord raw (1);
        ASSERT_TRUE (raw.isOpen());
        raw->gainDb.store (c.gainDb);
        raw->bypassed.store (c.bypassByte);
        raw->lastUpdateMs.store (LinkPlatform::nowMs());
        raw->valid.store (1);

        const auto out = processSamples (tessik, 2, 7200 + 256, 256, 0.5f);
        for (const auto v : out)
        {
            ASSERT_TRUE (std::isfinite (v));
            ASSERT_LE (std::abs (v), 0.5f * gainOf (60.0f) * 1.0001f);
        }

        EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), c.peerDb);
        EXPECT_EQ (tessik.isPeerBypassed(), c.peerBypassed);
        const float total = (c.peerBypassed ? 0.0f : -c.peerDb) + 12.0f;
        EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), total);
        EXPECT_FLOAT_EQ (out.back(), 0.5f * gainOf (total));
    }
}

TEST_F (TessikProcessor, JumpsAskedForOffTheAudioThreadLandWithTheNextBlock)
{
    TessikAudioProcessor tessik;
    ASSERT_FALSE (RawRecord (1).isOpen());   // no record for Tessik to open yet
    tessik.prepareToPlay (48000.0, 64);
    processConstant (tessik, 2, 64, 1.0f);

    // A Lumora appears after Tessik: the timer opens its record and the compensation jumps.
    GainLinkChannel partner;
    ASSERT_TRUE (partner.create (1, 6.0f, false));
    LinkTimerTestAccess::tick (tessik);
    EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (-6.0f));

    // A state load makes the trim jump as well.
    juce::MemoryBlock state;
    setParameter (tessik, tessik.parameters, "trim", 4.0f);
    tessik.getStateInformation (state);
    setParameter (tessik, tessik.parameters, "trim", 0.0f);
    processSamples (tessik, 2, 7200, 480, 1.0f);
    tessik.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (-2.0f));
}

// The audio thread keeps processing while the message thread loads states, ticks the timer and
// switches Link IDs and a partner publishes; run under ThreadSanitizer this shows that no other
// thread writes into the ramps or touches a view that is being replaced.
TEST_F (TessikProcessor, AudioThreadRunsWhileTheMessageThreadJumpsAndSwitches)
{
    env.useSystemClock();
    GainLinkChannel partnerOne, partnerTwo;
    ASSERT_TRUE (partnerOne.create (1, 6.0f, false));
    ASSERT_TRUE (partnerTwo.create (2, -3.0f, false));

    TessikAudioProcessor tessik;
    tessik.prepareToPlay (48000.0, 64);

    juce::MemoryBlock stateOnTwo, stateOnOne;
    setParameter (tessik, tessik.parameters, "linkID", 2.0f);
    setParameter (tessik, tessik.parameters, "trim", 3.0f);
    tessik.getStateInformation (stateOnTwo);
    setParameter (tessik, tessik.parameters, "linkID", 1.0f);
    setParameter (tessik, tessik.parameters, "trim", -3.0f);
    tessik.getStateInformation (stateOnOne);

    std::atomic<bool> stop { false }, finite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);
            tessik.processBlock (buffer, midi);
            if (! std::isfinite (buffer.getSample (0, 63)) || std::abs (buffer.getSample (0, 63)) > 0.5f * gainOf (60.0f))
                finite = false;
        }
    });

    for (int i = 0; i < 150; ++i)
    {
        const auto& state = (i % 2 == 0) ? stateOnTwo : stateOnOne;
        tessik.setStateInformation (state.getData(), (int) state.getSize());
        std::this_thread::sleep_for (std::chrono::microseconds (300));
        LinkTimerTestAccess::tick (tessik);
        partnerOne.publish ((float) (i % 13), false);
        partnerTwo.publish (-(float) (i % 7), i % 5 == 0);
    }

    stop = true;
    audio.join();
    EXPECT_TRUE (finite.load());

    // Whatever the last switch left, Tessik reads the record of the Link ID it is on.
    auto& partner = tessik.getCurrentLinkId() == 1 ? partnerOne : partnerTwo;
    partner.publish (5.0f, false);
    processConstant (tessik, 2, 64, 1.0f);
    EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), 5.0f);
}
