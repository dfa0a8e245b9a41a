// Each processor driven through a fixed script of parameter values, block sizes and state
// loads: the output samples, the saved states and every parameter as the host sees it (name,
// unit, steps, default, texts) are hashed and compared with the hashes checked in below. A
// refactoring must leave them as they are; a deliberate change updates the hash with the test.
//
// KV_GOLDEN_DIR=<folder> also writes each stream as a file there, to compare byte by byte.
//
// The hashes are those of the Linux build: another platform's maths library rounds some
// functions differently in the last bit, so the test is skipped there.
#include "common/LinkTestEnvironment.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"
#include "gainpair/tessik/TessikAudioProcessor.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // One stream of bytes: hashed with 64-bit FNV-1a, and written out when asked.
    class Stream
    {
    public:
        explicit Stream (const char* streamName) : name (streamName) {}

        // When KV_GOLDEN_DIR is set, the destructor writes the collected bytes to a file named
        // after the stream in that folder, replacing any earlier file. The hash does not depend on
        // this, so setting the variable never changes a test's result.
        ~Stream()
        {
            if (const char* dir = std::getenv ("KV_GOLDEN_DIR"))
                juce::File (dir).getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
        }

        // Each byte is kept for the optional file and folded into the hash: XOR it into the low
        // bits, then multiply by the 64-bit FNV prime, wrapping modulo 2^64. Order matters, so the
        // same values added in another order give another hash.
        void add (const void* data, size_t size)
        {
            bytes.append (data, size);
            for (size_t i = 0; i < size; ++i)
                hash = (hash ^ static_cast<const juce::uint8*> (data)[i]) * 0x100000001b3ull;
        }

        // The terminating zero byte is hashed too, so "ab" then "c" differs from "a" then "bc". An
        // empty string still adds one byte.
        void add (const juce::String& text) { add (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1); }
        // Floats and ints go in as their in-memory bytes, so the hash also depends on the
        // platform's byte order and float layout.
        void add (float v) { add (&v, sizeof (v)); }
        void add (int v) { add (&v, sizeof (v)); }
        void add (const juce::MemoryBlock& block) { add (block.getData(), block.getSize()); }

        // Channels are added one after another, not interleaved. A 2-channel, 64-sample buffer
        // adds 256 bytes of channel 0, then 256 bytes of channel 1.
        void add (const juce::AudioBuffer<float>& buffer)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                add (buffer.getReadPointer (ch), sizeof (float) * (size_t) buffer.getNumSamples());
        }

        // The hash is printed as a signed 64-bit value, then left-padded with zeros to 16 digits,
        // so a hash with leading zero nibbles still matches a 16-character string.
        juce::String hex() const { return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16); }

    private:
        const char* name;
        juce::MemoryBlock bytes;
        juce::uint64 hash = 0xcbf29ce484222325ull;
    };

    // Every parameter as the host lists it.
    void describeParameters (juce::AudioProcessor& processor, Stream& s)
    {
        for (auto* p : processor.getParameters())
        {
            auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
            // A parameter without an ID adds an empty string (one zero byte) in place of
            // "id/versionHint", so the entries that follow stay in step.
            s.add (withId != nullptr ? withId->paramID + "/" + juce::String (withId->getVersionHint()) : juce::String());
            // Names at 100 and 4 characters, so a change in how a name is shortened shows in the
            // hash.
            s.add (p->getName (100));
            s.add (p->getName (4));
            s.add (p->getLabel());
            s.add (p->getNumSteps());
            // The five flags are packed into one int. Bits 0 to 3 are discrete, boolean,
            // automatable and meta, and the category is multiplied by 16 above them. A discrete,
            // automatable parameter in category 0 gives 1 + 4 = 5.
            s.add ((int) p->isDiscrete() + 2 * (int) p->isBoolean() + 4 * (int) p->isAutomatable()
                   + 8 * (int) p->isMetaParameter() + 16 * (int) p->getCategory());
            s.add (p->getDefaultValue());

            // 21 normalised points, 0, 0.05, ..., 1.0, both ends included. Each adds the texts at
            // 100 and 3 characters, plus the plain value for ranged parameters only.
            for (int i = 0; i <= 20; ++i)
            {
                const float x = (float) i / 20.0f;
                s.add (p->getText (x, 100));
                s.add (p->getText (x, 3));
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                    s.add (ranged->convertFrom0to1 (x));
            }

            // Parsing is probed with numbers, words and text that is not a value, and whatever
            // value comes back is hashed.
            for (const char* text : { "0", "1", "-3.25", "12.5", "1000", "0.5", "on", "off", "-inf", "abc" })
                s.add (p->getValueForText (text));
        }
    }

    // Every ranged parameter whose ID matches is set, after converting the plain value to 0..1. An
    // ID that matches nothing is silently ignored, so a misspelt script entry only shows as a
    // changed hash.
    void set (juce::AudioProcessor& processor, const char* id, float value)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->paramID == id)
                    ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
    }

    // A fixed test signal: two sines and noise, different on each channel.
    juce::AudioBuffer<float> signal (int numChannels, int numSamples, int start, juce::Random& random)
    {
        juce::AudioBuffer<float> b (numChannels, numSamples);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
            {
                // Time comes from the absolute sample position at 48 kHz, so the sines run on
                // unbroken across blocks of any size. Channel ch has a sine at 220 + 110·ch Hz,
                // and a 3150 Hz sine shifted by ch radians.
                const double t = (double) (start + i) / 48000.0;
                // Noise is drawn from the shared Random channel by channel, so it depends on the
                // sequence of block sizes as well as on the seed.
                b.setSample (ch, i, (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 110.0 * ch) * t)
                                             + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 3150.0 * t + ch)
                                             + 0.1 * (random.nextFloat() * 2.0f - 1.0f)));
            }
        return b;
    }

    struct Step
    {
        std::vector<std::pair<const char*, float>> values;
        std::vector<int> blockSizes;
    };

    void run (juce::AudioProcessor& processor, const std::vector<Step>& script, int numChannels, Stream& out)
    {
        // A fixed seed, reset on every call. Each processor run starts the same noise sequence at
        // position 0.
        juce::Random random (27);
        juce::MidiBuffer midi;
        int position = 0;

        for (const auto& step : script)
        {
            for (const auto& [id, value] : step.values)
                set (processor, id, value);

            // Each block is processed in place, and the processed samples are hashed. The MIDI
            // buffer stays empty throughout.
            for (int n : step.blockSizes)
            {
                auto buffer = signal (numChannels, n, position, random);
                processor.processBlock (buffer, midi);
                out.add (buffer);
                position += n;
            }
        }
    }

    juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // The sizes include 1, 7 and 333, and none exceeds the 1024 given to prepareToPlay. One pass
    // is 2041 samples per step.
    const std::vector<int> blocks { 512, 64, 1, 100, 1024, 7, 333 };

    bool hashesApply()
    {
       #if JUCE_LINUX
        return true;
       #else
        return false;
       #endif
    }
}

TEST (Golden, WendraxOutputStateAndParameters)
{
    if (! hashesApply())
        GTEST_SKIP() << "the hashes are the Linux build's";

    Stream params ("wendrax-parameters"), audio ("wendrax-audio"), state ("wendrax-state");
    WendraxAudioProcessor p;
    describeParameters (p, params);

    p.prepareToPlay (48000.0, 1024);
    run (p, {
        { {}, blocks },
        { { { "gainL", -6.5f }, { "gainR", 3.2f }, { "panL", 30.0f }, { "panR", -45.0f }, { "width", 180.0f } }, blocks },
        { { { "delayL", 1.37f }, { "delayR", 12.5f }, { "apPhaseL", 90.0f }, { "apFcL", 440.0f },
            { "apPhaseR", 180.0f }, { "apOrder2R", 1.0f }, { "apQR", 4.2f }, { "apFcR", 2500.0f } }, blocks },
        { { { "asymmetry", 35.0f }, { "rotation", -20.0f }, { "midGain", -3.0f }, { "sideGain", 4.5f },
            { "trimOut", -1.5f }, { "monoMakerFreq", 180.0f }, { "monoMakerInt", 75.0f } }, blocks },
        { { { "polarityL", 1.0f }, { "muteSide", 1.0f } }, blocks },
        { { { "polarityL", 0.0f }, { "muteSide", 0.0f }, { "mono", 1.0f }, { "width", 0.0f } }, blocks },
        { { { "bypass", 1.0f } }, blocks },
        { { { "bypass", 0.0f }, { "mono", 0.0f }, { "muteMid", 1.0f }, { "muteL", 1.0f } }, blocks },
        { { { "muteMid", 0.0f }, { "muteL", 0.0f }, { "muteR", 1.0f }, { "gainL", -100.0f } }, blocks },
    }, 2, audio);

    // i & 1 alternates 0, 1, 0, 1, so each channel's peak and RMS after the last step is read and
    // hashed twice.
    for (int i = 0; i < 4; ++i)
    {
        state.add (p.getPeakDb (i & 1));
        state.add (p.getRmsDb (i & 1));
    }

    // Editor fields and a slot switch are set before saving so that the saved state covers them.
    // The width is set after the switch, so it lands in slot 1.
    p.editorWidth = 455;
    p.languageSpanish = true;
    p.linkPan = -1;
    p.analyserZoom = 2.5f;
    p.analyserWinX = 120;
    p.switchToSlot (1);
    set (p, "width", 250.0f);
    const auto saved = stateOf (p);
    state.add (saved);

    // The saved state is loaded into a fresh processor and saved again. Anything lost in the round
    // trip changes the state hash.
    WendraxAudioProcessor reloaded;
    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
    state.add (stateOf (reloaded));

    EXPECT_EQ (params.hex(), "c380f363a4086778");
    EXPECT_EQ (audio.hex(), "9fe838d1776c11eb");
    EXPECT_EQ (state.hex(), "d7faaf4f2098fabd");
}

TEST (Golden, PairOutputStateAndParameters)
{
    if (! hashesApply())
        GTEST_SKIP() << "the hashes are the Linux build's";

    // A link environment with a manual clock fixed at one time, so anything time-based in the pair
    // repeats between runs.
    ScopedLinkTestEnvironment environment;
    environment.useManualClock (1700000000000);

    Stream params ("pair-parameters"), audio ("pair-audio"), state ("pair-state");
    LumoraAudioProcessor lumora;
    TessikAudioProcessor tessik;
    // Both processors describe into one stream, lumora first, so swapping the order changes the
    // hash.
    describeParameters (lumora, params);
    describeParameters (tessik, params);

    lumora.prepareToPlay (48000.0, 1024);
    tessik.prepareToPlay (48000.0, 1024);

    const std::vector<Step> lumoraScript {
        { {}, blocks },
        { { { "gain", 6.25f } }, blocks },
        { { { "gain", -17.5f } }, blocks },
        { { { "bypass", 1.0f } }, blocks },
        { { { "bypass", 0.0f }, { "gain", 48.0f } }, blocks },
    };
    const std::vector<Step> tessikScript {
        { {}, blocks },
        { { { "trim", 3.5f } }, blocks },
        { { { "trim", -12.0f } }, blocks },
        { { { "bypass", 1.0f } }, blocks },
        { { { "bypass", 0.0f } }, blocks },
    };

    // Both outputs go into one stream. Tessik runs only after lumora has finished its whole
    // script.
    run (lumora, lumoraScript, 2, audio);
    run (tessik, tessikScript, 2, audio);

    for (float level : { lumora.getPeakDb(), lumora.getRmsDb(), tessik.getPeakDb(), tessik.getRmsDb() })
        state.add (level);

    // Editor fields on both processors are set before their states are saved, so the state hash
    // covers them.
    lumora.editorWidth = 512;
    lumora.uiScale = 1.25f;
    lumora.isSpanish = true;
    tessik.meterHold = true;
    tessik.tooltipsOn = true;
    state.add (stateOf (lumora));
    state.add (stateOf (tessik));

    EXPECT_EQ (params.hex(), "865a6aba930904f4");
    EXPECT_EQ (audio.hex(), "4f405877dc6d0d44");
    EXPECT_EQ (state.hex(), "8d3a3d79cda517b6");
}
