// Lumora before and Tessik after a chain, in one process: the chain's level is restored once
// the ramps settle, whatever Lumora's gain, bypass or either side's Link ID does.
#include "TessikTestSupport.h"

#include "common/LinkTimerTestAccess.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

using namespace tessiktest;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int rampSamples = 7200;
    constexpr int settle = rampSamples + blockSize;

    class PairEndToEnd : public LinkFixture
    {
    protected:
        // One block of a stereo sine through Lumora, then Tessik; returns the largest deviation
        // in dB of the output from the chain's input over the block (0 = level restored).
        float runChainBlock (LumoraAudioProcessor& lumora, TessikAudioProcessor& tessik, float expectedDb = 0.0f)
        {
            juce::AudioBuffer<float> in (2, blockSize), buffer (2, blockSize);
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = 0.25f * std::sin (0.013f * (float) (phase + i)) + 0.3f;   // never near zero
                in.setSample (0, i, v);
                in.setSample (1, i, -v);
            }
            phase += blockSize;
            buffer.makeCopyOf (in);

            juce::MidiBuffer midi;
            lumora.processBlock (buffer, midi);
            tessik.processBlock (buffer, midi);

            float worst = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto db = 20.0f * std::log10 (std::abs (buffer.getSample (ch, i) / in.getSample (ch, i)));
                    worst = std::max (worst, std::abs (db - expectedDb));
                }
            return worst;
        }

        // The worst deviation over the last block after `samples` samples of chain.
        // Pass settle (one ramp plus a block) to measure a whole block after the ramps.
        float runChain (LumoraAudioProcessor& lumora, TessikAudioProcessor& tessik, int samples, float expectedDb = 0.0f)
        {
            float last = 0.0f;
            for (int done = 0; done < samples; done += blockSize)
                last = runChainBlock (lumora, tessik, expectedDb);
            return last;
        }

        int phase = 0;
    };

    void set (juce::AudioProcessorValueTreeState& tree, const char* id, float plain)
    {
        auto* p = tree.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    int lumoraLinkId (LumoraAudioProcessor& lumora)
    {
        return (int) lumora.parameters.getRawParameterValue ("linkID")->load();
    }
}

TEST_F (PairEndToEnd, TessikRestoresTheLevelWithinOneRampOfEveryGainMove)
{
    LumoraAudioProcessor lumora;
    TessikAudioProcessor tessik;
    ASSERT_EQ (tessik.getCurrentLinkId(), lumoraLinkId (lumora));
    lumora.prepareToPlay (sampleRate, blockSize);
    tessik.prepareToPlay (sampleRate, blockSize);

    EXPECT_LT (runChain (lumora, tessik, blockSize), 0.01f);

    for (const float gain : { 12.0f, -30.0f, 48.0f, -48.0f, 0.5f })
    {
        SCOPED_TRACE (gain);
        set (lumora.parameters, "gain", gain);
        EXPECT_LT (runChain (lumora, tessik, rampSamples), 0.01f);
        EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), gain);
        EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), -gain);
        env.advance (10);
    }
}

TEST_F (PairEndToEnd, LumoraBypassedLeavesOnlyTheTrim)
{
    LumoraAudioProcessor lumora;
    TessikAudioProcessor tessik;
    lumora.prepareToPlay (sampleRate, blockSize);
    tessik.prepareToPlay (sampleRate, blockSize);

    set (lumora.parameters, "gain", 9.0f);
    set (tessik.parameters, "trim", 2.0f);
    EXPECT_LT (runChain (lumora, tessik, settle, 2.0f), 0.01f);

    set (lumora.parameters, "bypass", 1.0f);
    EXPECT_LT (runChain (lumora, tessik, settle, 2.0f), 0.01f);
    EXPECT_TRUE (tessik.isPeerBypassed());
    EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), 2.0f);

    set (lumora.parameters, "bypass", 0.0f);
    EXPECT_LT (runChain (lumora, tessik, settle, 2.0f), 0.01f);
    EXPECT_FLOAT_EQ (tessik.getTotalAppliedDb(), -7.0f);
}

TEST_F (PairEndToEnd, TessikSwitchesBetweenTwoLumoraLinkIds)
{
    LumoraAudioProcessor first, second;
    ASSERT_NE (lumoraLinkId (first), lumoraLinkId (second));
    TessikAudioProcessor tessik;
    ASSERT_EQ (tessik.getCurrentLinkId(), lumoraLinkId (first));   // equal lock times: the lower ID

    for (auto* p : { (juce::AudioProcessor*) &first, (juce::AudioProcessor*) &second, (juce::AudioProcessor*) &tessik })
        p->prepareToPlay (sampleRate, blockSize);
    set (first.parameters, "gain", 6.0f);
    set (second.parameters, "gain", -15.0f);

    // The second Lumora runs in another chain of the host meanwhile.
    juce::AudioBuffer<float> other (2, blockSize);
    juce::MidiBuffer midi;
    for (int done = 0; done < settle; done += blockSize)
    {
        other.clear();
        second.processBlock (other, midi);
        EXPECT_LT (runChainBlock (first, tessik), done >= rampSamples ? 0.01f : 100.0f);
    }

    // The user moves Tessik to the second Lumora's ID.
    set (tessik.parameters, "linkID", (float) lumoraLinkId (second));
    runChainBlock (first, tessik);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_EQ (tessik.getCurrentLinkId(), lumoraLinkId (second));

    // The switch found a fresh record: the compensation jumped, the chain is level at once.
    EXPECT_LT (runChainBlock (second, tessik), 0.01f);
    EXPECT_LT (runChain (second, tessik, rampSamples), 0.01f);
}

TEST_F (PairEndToEnd, LumoraSwitchingAwayLeavesTheLastCompensationUntilTessikFollows)
{
    LumoraAudioProcessor lumora;
    TessikAudioProcessor tessik;
    lumora.prepareToPlay (sampleRate, blockSize);
    tessik.prepareToPlay (sampleRate, blockSize);
    const int oldId = tessik.getCurrentLinkId();

    set (lumora.parameters, "gain", 10.0f);
    EXPECT_LT (runChain (lumora, tessik, rampSamples), 0.01f);

    // Lumora moves to 12: its timer leaves the old record invalid; Tessik keeps compensating.
    set (lumora.parameters, "linkID", 12.0f);
    runChainBlock (lumora, tessik);
    for (int tick = 0; tick < 4; ++tick)
        LinkTimerTestAccess::tick (lumora);
    ASSERT_EQ (lumoraLinkId (lumora), 12);
    EXPECT_LT (runChain (lumora, tessik, rampSamples), 0.01f);
    EXPECT_EQ (tessik.getCurrentLinkId(), oldId);
    EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), 10.0f);

    // A gain change now goes unanswered...
    set (lumora.parameters, "gain", 4.0f);
    EXPECT_NEAR (runChain (lumora, tessik, settle), 6.0f, 0.01f);

    // ...until Tessik follows to 12 and finds the record fresh.
    set (tessik.parameters, "linkID", 12.0f);
    runChainBlock (lumora, tessik);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_EQ (tessik.getCurrentLinkId(), 12);
    EXPECT_LT (runChainBlock (lumora, tessik), 0.01f);
}
