// Lumora's processor driven directly: parameters, gain ramp, input meter, Link ID requests,
// the saved state, and what it publishes into the link record.
#include "LinkSandbox.h"

#include "common/EarlierStates.h"
#include "common/LinkTimerTestAccess.h"
#include "common/NumberTexts.h"
#include "common/LumoraLinkSteps.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
    using lumorasteps::setParam;

    // Runs `numSamples` samples of a constant input through the processor in blocks of
    // `blockSize` and returns the output of the first channel.
    std::vector<float> runConstant (LumoraAudioProcessor& p, int numSamples, int blockSize,
                                    float value = 1.0f, int numChannels = 2)
    {
        // Only channel 0 is collected, so the result has exactly numSamples entries whatever the
        // channel count, and each block gets a fresh buffer filled with the same value.
        std::vector<float> out;
        juce::MidiBuffer midi;
        for (int done = 0; done < numSamples; done += blockSize)
        {
            // The last block takes what is left: 1000 samples in blocks of 512 run as 512 and then
            // 488.
            const int n = juce::jmin (blockSize, numSamples - done);
            juce::AudioBuffer<float> buffer (numChannels, n);
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, n);
            p.processBlock (buffer, midi);
            for (int i = 0; i < n; ++i)
                out.push_back (buffer.getSample (0, i));
        }
        return out;
    }

    // Turns a linear factor into decibels: 2.0 gives about 6.02 dB, 0.1 gives -20 dB and 0 gives
    // minus infinity.
    float db (float factor) { return 20.0f * std::log10 (factor); }

    // Index of the first sample from which the output stays at `factor`.
    int settledFrom (const std::vector<float>& out, float factor)
    {
        // Walks back from the end while samples equal factor exactly. If the last sample differs
        // the result is out.size(); if every sample equals it the result is 0. The comparison is
        // exact, so an output that ends a hair off the target never counts as settled.
        int i = (int) out.size();
        while (i > 0 && out[(size_t) i - 1] == factor)
            --i;
        return i;
    }

    // Puts a hand-built XmlElement into the binary form copyXmlToBinary makes, so it can be fed to
    // setStateInformation like a saved state.
    juce::MemoryBlock stateBlob (const juce::XmlElement& xml)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        return blob;
    }

    // Every test of this fixture has a fresh LinkSandbox alive for its whole length; the last test
    // writes link records through it.
    struct LumoraProcessor : ::testing::Test
    {
        LinkSandbox sandbox;
    };
}

TEST_F (LumoraProcessor, ParametersAsTheHostSeesThem)
{
    LumoraAudioProcessor p;
    const auto& params = p.getParameters();
    // Exactly three parameters, in the order gain, Link ID, bypass; the loop below checks them by
    // position.
    ASSERT_EQ (params.size(), 3);

    struct Case { const char* id; const char* name; float min, max, def; };
    const Case cases[] = {
        { "gain", "Gain", -48.0f, 48.0f, 0.0f },
        { "linkID", "Link ID", 1.0f, 50.0f, 1.0f },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f },
    };

    for (int i = 0; i < 3; ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.id);
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->paramID, c.id);
        EXPECT_EQ (param->getName (100), c.name);
        EXPECT_EQ (param->getNormalisableRange().start, c.min);
        EXPECT_EQ (param->getNormalisableRange().end, c.max);
        // The default is compared in plain units by mapping the normalised default back through
        // the range.
        EXPECT_EQ (param->convertFrom0to1 (param->getDefaultValue()), c.def);
    }

    auto* gain = p.parameters.getParameter ("gain");
    EXPECT_EQ (gain->getNormalisableRange().interval, 0.01f);
    EXPECT_EQ (gain->getLabel(), "");
    // The text carries one decimal and the unit, which is why the label is empty: -12.34 dB reads
    // as "-12.3 dB".
    EXPECT_EQ (gain->getText (gain->convertTo0to1 (6.0f), 0), "6.0 dB");
    EXPECT_EQ (gain->getText (gain->convertTo0to1 (-12.34f), 0), "-12.3 dB");
    // A host's text runs at the number it means, also where JUCE's own reader reads another.
    for (const auto& n : NumberTexts::all())
        EXPECT_EQ (gain->getValueForText (n.text), gain->convertTo0to1 ((float) n.meaning)) << n.why;
    // No parameter is handed to the host as its bypass, so "bypass" is one of the processor's
    // ordinary parameters.
    EXPECT_EQ (p.getBypassParameter(), nullptr);
}

TEST_F (LumoraProcessor, GainRampLengthFollowsTheSampleRate)
{
    struct Case { double sampleRate; int steps; };
    // The ramp lasts 0.15 s: 44100 × 0.15 = 6615, 48000 × 0.15 = 7200 and 96000 × 0.15 = 14400
    // samples.
    const Case cases[] = { { 44100.0, 6615 }, { 48000.0, 7200 }, { 96000.0, 14400 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        LumoraAudioProcessor p;
        p.prepareToPlay (c.sampleRate, 512);
        setParam (p, "gain", 6.0f);

        // The 2000 extra samples leave a settled tail after the ramp for settledFrom to find.
        const auto out = runConstant (p, c.steps + 2000, 512);
        const float target = std::pow (10.0f, 0.05f * 6.0f);

        // The ramp reaches the target at index steps − 1 because the first output sample already
        // carries one step.
        EXPECT_EQ (settledFrom (out, target), c.steps - 1);
        // Linear in dB: half way through the ramp the gain is 3 dB.
        EXPECT_NEAR (db (out[(size_t) c.steps / 2 - 1]), 3.0f, 0.01f);
        // One step of the ramp: at 48 kHz out[0] is 6/7200 dB, about 0.00083 dB.
        EXPECT_NEAR (db (out[0]), 6.0f / (float) c.steps, 1.0e-4f);
    }
}

TEST_F (LumoraProcessor, SameTargetDoesNotRestartTheRamp)
{
    LumoraAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    setParam (p, "gain", 6.0f);
    // After 3000 samples the ramp is well under way when the same target is set again.
    auto first = runConstant (p, 3000, 500);

    setParam (p, "gain", 6.0f);   // the same value again
    auto rest = runConstant (p, 6000, 500);
    first.insert (first.end(), rest.begin(), rest.end());

    // 7199 is where one uninterrupted 7200-sample ramp ends; a restarted ramp would settle later
    // than that.
    EXPECT_EQ (settledFrom (first, std::pow (10.0f, 0.05f * 6.0f)), 7199);
}

TEST_F (LumoraProcessor, BypassRampsToUnityAndBack)
{
    LumoraAudioProcessor p;
    p.prepareToPlay (48000.0, 480);
    setParam (p, "gain", -12.0f);
    // 9600 samples let the -12 dB ramp (7200 samples) finish before bypass is switched on.
    runConstant (p, 9600, 480);

    setParam (p, "bypass", 1.0f);
    const auto on = runConstant (p, 9600, 480);
    // Bypass uses the same 7200-sample ramp at 48 kHz, towards unity.
    EXPECT_EQ (settledFrom (on, 1.0f), 7199);
    // Half way, at sample 3599, the gain is -6 dB, because the ramp from -12 dB to unity is linear
    // in dB.
    EXPECT_NEAR (db (on[3599]), -6.0f, 0.01f);

    setParam (p, "bypass", 0.0f);
    const auto off = runConstant (p, 9600, 480);
    EXPECT_EQ (settledFrom (off, std::pow (10.0f, 0.05f * -12.0f)), 7199);
}

TEST_F (LumoraProcessor, InputMeterAcrossBlocks)
{
    struct Case
    {
        int blockSize;
        float amplitude;
        int blocksBeforeRms;   // blocks after which rmsDb changes first
    };
    // Stereo: a block of n samples adds 2n sample values; rmsDb updates at 512 or more.
    const Case cases[] = {
        { 100, 0.5f, 3 },
        { 1024, 0.25f, 1 },
        { 256, 0.1f, 1 },
        { 255, 0.1f, 2 },
    };

    // Traced: 100 samples in stereo add 200 values a block, giving 200, 400, 600, so rmsDb first
    // moves after block 3; 255 gives 510, under 512, and then 1020 after block 2; 256 gives 512 at
    // once.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockSize);
        LumoraAudioProcessor p;
        p.prepareToPlay (48000.0, c.blockSize);
        setParam (p, "gain", 24.0f);   // the meter reads the input, before the gain
        // Before any audio both meters read -60 dB, while silence later reads -100 dB, so -60 is
        // the starting value and not the floor.
        EXPECT_EQ (p.getPeakDb(), -60.0f);
        EXPECT_EQ (p.getRmsDb(), -60.0f);

        for (int block = 1; block <= c.blocksBeforeRms; ++block)
        {
            // The input is negative; the meter works on magnitudes, so -0.5 reads as db(0.5),
            // about -6.02 dB.
            runConstant (p, c.blockSize, c.blockSize, -c.amplitude);
            EXPECT_NEAR (p.getPeakDb(), db (c.amplitude), 1.0e-4f);
            if (block < c.blocksBeforeRms)
                EXPECT_EQ (p.getRmsDb(), -60.0f) << "block " << block;
        }
        EXPECT_NEAR (p.getRmsDb(), db (c.amplitude), 1.0e-3f);

        // Silence: the peak drops at once, the RMS window starts afresh.
        runConstant (p, 512, 512, 0.0f);
        EXPECT_EQ (p.getPeakDb(), -100.0f);
        EXPECT_EQ (p.getRmsDb(), -100.0f);
    }
}

TEST_F (LumoraProcessor, MeterWithoutInputChannels)
{
    LumoraAudioProcessor p;
    // A layout without an input bus cannot be set on this processor; a buffer without any
    // channel is the nearest a host can come.
    p.prepareToPlay (48000.0, 512);
    // A buffer with zero channels but 512 samples.
    juce::AudioBuffer<float> empty (0, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 4; ++i)
        p.processBlock (empty, midi);
    // After four empty blocks the peak sits at its floor of -100 dB, while RMS keeps its starting
    // -60 dB: no channel means no sample values reach the RMS window.
    EXPECT_EQ (p.getPeakDb(), -100.0f);
    EXPECT_EQ (p.getRmsDb(), -60.0f);
}

TEST_F (LumoraProcessor, NonFiniteInputStaysInItsSamples)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        LumoraAudioProcessor p;
        p.prepareToPlay (48000.0, 64);
        setParam (p, "gain", 6.0f);
        // The block holds 256 samples although prepareToPlay was given 64.
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        buffer.setSample (0, 3, bad);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        // Only channel 1 at the same index is checked to be finite; the bad sample on channel 0 is
        // not examined.
        EXPECT_TRUE (std::isfinite (buffer.getSample (1, 3)));

        // The meter leaves the sample out: the block's levels are those of the rest.
        EXPECT_EQ (p.getPeakDb(), -100.0f);
        EXPECT_EQ (p.getRmsDb(), -100.0f);

        // The gain path keeps working for the next blocks.
        const auto out = runConstant (p, 8000, 64, 0.5f);
        // 8000 samples in blocks of 64 outlast the 7200-sample ramp to +6 dB, so the last sample
        // is 0.5 × 10^0.3, about 0.998.
        EXPECT_NEAR (out.back(), 0.5f * std::pow (10.0f, 0.3f), 1.0e-5f);
        // The peak reads the input of 0.5, about -6.02 dB, not the amplified output.
        EXPECT_NEAR (p.getPeakDb(), 20.0f * std::log10 (0.5f), 1.0e-4f);
    }
}

TEST_F (LumoraProcessor, LinkIdParameterIsARequestForTheTimer)
{
    LumoraAudioProcessor p;
    const int current = p.getCurrentLinkId();
    ASSERT_NE (current, 7);
    // -1 means no Link ID request is pending.
    EXPECT_EQ (p.getPendingLinkId(), -1);

    setParam (p, "linkID", 7.0f);
    // A block only records the request; the switch itself waits for the timer's tick.
    runConstant (p, 64, 64);
    EXPECT_EQ (p.getCurrentLinkId(), current);
    EXPECT_EQ (p.getPendingLinkId(), 7);

    LinkTimerTestAccess::tick (p);
    EXPECT_EQ (p.getCurrentLinkId(), 7);
    EXPECT_EQ (p.getPendingLinkId(), -1);
}

TEST_F (LumoraProcessor, SavedStateRoundTripsExactly)
{
    LumoraAudioProcessor a;
    setParam (a, "gain", 13.37f);
    setParam (a, "bypass", 1.0f);
    a.uiScale = 1.25f;
    a.editorWidth = 480;
    a.tooltipsOn = true;
    a.isSpanish = true;
    a.meterHold = true;

    juce::MemoryBlock first, second;
    a.getStateInformation (first);

    LumoraAudioProcessor b;
    b.setStateInformation (first.getData(), (int) first.getSize());
    b.getStateInformation (second);

    // Byte-for-byte equal blobs: a load followed by a save loses and reformats nothing.
    EXPECT_EQ (first, second);
    EXPECT_EQ (b.getGainDb(), a.getGainDb());
    EXPECT_TRUE (b.isBypassed());
    EXPECT_EQ (b.uiScale.load(), 1.25f);
    EXPECT_EQ (b.editorWidth.load(), 480);
    EXPECT_TRUE (b.tooltipsOn.load() && b.isSpanish.load() && b.meterHold.load());

    auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    // The editor settings are stored as attributes on the PARAMETERS root, next to the parameter
    // children.
    for (auto* attribute : { "uiScale", "editorWidth", "tooltipsOn", "isSpanish", "meterHold" })
        EXPECT_TRUE (xml->hasAttribute (attribute)) << attribute;
}

TEST_F (LumoraProcessor, StatesSavedByEarlierBuildsLoadAndSaveAsTheyWere)
{
    expectEarlierStatesSaveBackAsTheyWere<LumoraAudioProcessor> ("pair_state", { "real-lumora-default", "real-lumora-changed" });

    const auto saved = corpusInput ("pair_state", "real-lumora-changed");
    LumoraAudioProcessor p;
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (p.getGainDb(), -12.5f);
    EXPECT_TRUE (p.isBypassed());
    // getLinkId reads the parameter, which a load sets, unlike the current Link ID.
    EXPECT_EQ (p.getLinkId(), 7);
    EXPECT_EQ (p.uiScale.load(), 1.25f);
    EXPECT_EQ (p.editorWidth.load(), 450);
    EXPECT_TRUE (p.isSpanish.load() && p.tooltipsOn.load() && p.meterHold.load());
}

TEST_F (LumoraProcessor, StateLoadJumpsTheGainOnTheNextBlock)
{
    LumoraAudioProcessor source;
    setParam (source, "gain", -20.0f);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    LumoraAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    setParam (p, "gain", 10.0f);
    const auto ramp = runConstant (p, 1000, 250);   // a ramp to +10 dB is running
    // The gain is still rising at the end of the 1000 samples, so a ramp is in progress when the
    // state is loaded.
    ASSERT_LT (ramp[998], ramp[999]);

    // The load asks; the next block lands on the loaded gain from its first sample, and no ramp
    // goes on after it.
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    // The displayed gain changes at once, before any block has run.
    EXPECT_EQ (p.getDisplayGainDb(), -20.0f);

    const auto out = runConstant (p, 512, 256);
    for (float v : out)
        ASSERT_FLOAT_EQ (v, std::pow (10.0f, -1.0f));
}

TEST_F (LumoraProcessor, StateLoadRules)
{
    struct Case
    {
        const char* what;
        const char* tag;
        const char* width;   // null: attribute absent
        int linkId;
        int expectedWidth;
        bool accepted;
    };
    // Traced: widths are held to 300..700 (250 becomes 300, 900 becomes 700); an absent width
    // leaves 444; the root tag matches whatever its letter case; any other root rejects the whole
    // state; Link ID 999 is held to 50.
    const Case cases[] = {
        { "narrow width", "PARAMETERS", "250", 9, 300, true },
        { "wide width", "PARAMETERS", "900", 9, 700, true },
        { "no width", "PARAMETERS", nullptr, 9, 444, true },
        { "other letter case", "parameters", "500", 9, 500, true },
        { "wrong root", "Parameter", "500", 9, 444, false },
        { "Link ID beyond range", "PARAMETERS", "500", 999, 500, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LumoraAudioProcessor p;
        p.editorWidth = 444;
        const int before = p.getCurrentLinkId();
        // before must differ from 9 and 50, the IDs an accepted load asks for, so that a request
        // can be told apart from the current ID.
        ASSERT_NE (before, 9);
        ASSERT_NE (before, 50);

        juce::XmlElement xml (c.tag);
        if (c.width != nullptr)
            xml.setAttribute ("editorWidth", c.width);
        // isSpanish is set in every case, so its value after the load shows whether the state was
        // taken at all.
        xml.setAttribute ("isSpanish", 1);
        auto* param = xml.createNewChildElement ("PARAM");
        param->setAttribute ("id", "linkID");
        param->setAttribute ("value", c.linkId);
        const auto blob = stateBlob (xml);
        p.setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_EQ (p.editorWidth.load(), c.expectedWidth);
        EXPECT_EQ (p.isSpanish.load(), c.accepted);
        // A load never switches the Link ID itself; it leaves a pending request for the timer,
        // held to 1..50.
        EXPECT_EQ (p.getCurrentLinkId(), before);
        EXPECT_EQ (p.getPendingLinkId(), c.accepted ? juce::jlimit (1, 50, c.linkId) : -1);
        EXPECT_EQ (p.getLinkId(), c.accepted ? juce::jlimit (1, 50, c.linkId) : before);
    }
}

TEST_F (LumoraProcessor, StateLoadWhileAudioRuns)
{
    // The audio thread processes while the message thread loads states and ticks the timer;
    // run under ThreadSanitizer this shows every shared value is handed over safely.
    LumoraAudioProcessor source;
    // One blob is +12 dB unbypassed and the other -12 dB bypassed, so each load changes both gain
    // and bypass.
    juce::MemoryBlock blobs[2];
    setParam (source, "gain", 12.0f);
    source.getStateInformation (blobs[0]);
    setParam (source, "gain", -12.0f);
    setParam (source, "bypass", 1.0f);
    source.getStateInformation (blobs[1]);

    LumoraAudioProcessor p;
    p.prepareToPlay (48000.0, 128);
    // Both flags are shared with the audio thread, hence atomics.
    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 128);
            p.processBlock (buffer, midi);
            // Only the last sample of each block is checked.
            if (! std::isfinite (buffer.getSample (0, 127)))
                finite = false;
        }
    });

    // 200 rounds alternate the two blobs, each followed by a timer tick and a save, all on this
    // thread while the audio thread keeps processing.
    for (int i = 0; i < 200; ++i)
    {
        const auto& blob = blobs[i % 2];
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        LinkTimerTestAccess::tick (p);
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
    }

    stop = true;
    // The join comes before finite is read, so every block's result has been recorded.
    audio.join();
    EXPECT_TRUE (finite.load());
}

TEST_F (LumoraProcessor, CompensationReadOutIsFiniteAndInRange)
{
    // The total comes from another process's Tessik: whatever it wrote, the editor gets a
    // finite number within what a Tessik can apply.
    LumoraAudioProcessor p;
    // The value is read from the record at the processor's current Link ID, the same record the
    // sandbox writes into from outside.
    const int id = p.getCurrentLinkId();
    ASSERT_GE (id, 1);

    const float inf = std::numeric_limits<float>::infinity();
    // Values are held to ±60 dB (75 reads 60, -1e30 reads -60), and NaN and both infinities read
    // 0; +inf gives 0, not 60.
    const struct { float written, read; } cases[] = {
        { -4.0f, -4.0f },
        { 59.5f, 59.5f },
        { 75.0f, 60.0f },
        { -1.0e30f, -60.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { inf, 0.0f },
        { -inf, 0.0f },
    };

    for (const auto& c : cases)
    {
        // On first use the sandbox opens its own view of the record and keeps it open for the
        // later cases.
        sandbox.writer (id).writeTotalApplied (c.written);
        EXPECT_EQ (p.getTotalAppliedDb(), c.read) << "written " << c.written;
    }
}
