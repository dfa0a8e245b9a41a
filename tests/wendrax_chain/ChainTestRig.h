/*
 * Test helpers that drive a WendraxAudioProcessor the way a host does: parameters are set through
 * the host-facing path, `prepare` is called first, and audio then goes through `process` or `run`
 * in place. The generators build two-channel test buffers: constant, impulse, sine and seeded
 * noise. The checks read outputs back bit for bit, for finiteness and for peak level.
 */
#pragma once

// A processor driven the way a host drives it, with small signal generators.
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

// The processor names this struct its friend: tests switch the chain's wide-vector (AVX2)
// build off to compare it with the default build.
struct WendraxChainTestAccess
{
    static bool wideVectorsInUse() { return WendraxAudioProcessor::wideVectorsInUse(); }
    static void allowWideVectors (bool allowed) { WendraxAudioProcessor::allowWideVectors (allowed); }
};

using Setting = std::pair<const char*, float>;
using Settings = std::initializer_list<Setting>;

struct ChainRig
{
    WendraxAudioProcessor proc;
    // Every block is handed this same buffer, so it stays empty unless a test fills it.
    juce::MidiBuffer midi;

    void set (const char* id, float value)
    {
        auto* p = proc.parameters.getParameter (id);
        // The value is given in the parameter's own range, and convertTo0to1 maps it to the
        // normalised value the host path expects.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void set (Settings settings)
    {
        // Settings are applied in order, so if an id appears twice the later value wins.
        for (const auto& [id, v] : settings)
            set (id, v);
    }

    void set (const std::vector<Setting>& settings)
    {
        for (const auto& [id, v] : settings)
            set (id, v);
    }

    // Stores a value straight into a parameter's raw value, as a damaged state or a faulty
    // host could leave it.
    void setRaw (const char* id, float value) { proc.parameters.getRawParameterValue (id)->store (value); }

    void prepare (double sampleRate = 48000.0, int blockSize = 512) { proc.prepareToPlay (sampleRate, blockSize); }

    void process (juce::AudioBuffer<float>& buffer) { proc.processBlock (buffer, midi); }

    // Processes a copy of `input` in blocks of `blockSize` and returns it.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize)
    {
        // The input is copied because processBlock writes in place.
        juce::AudioBuffer<float> out (input);
        for (int start = 0; start < out.getNumSamples(); start += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 512 gives 512 and then 488.
            const int n = std::min (blockSize, out.getNumSamples() - start);
            // The view points into out's own channel data at `start`, so processing it writes into
            // out. Both input and out need at least two channels.
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, start, n);
            process (view);
        }
        return out;
    }
};

inline juce::AudioBuffer<float> constantSignal (float left, float right, int n)
{
    juce::AudioBuffer<float> b (2, n);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), left, n);
    juce::FloatVectorOperations::fill (b.getWritePointer (1), right, n);
    return b;
}

inline juce::AudioBuffer<float> impulseSignal (float left, float right, int n)
{
    juce::AudioBuffer<float> b (2, n);
    // A new AudioBuffer's contents are undefined, so everything after sample 0 must be zeroed.
    b.clear();
    b.setSample (0, 0, left);
    b.setSample (1, 0, right);
    return b;
}

inline juce::AudioBuffer<float> sineSignal (double freq, double sampleRate, float ampL, float ampR, int n)
{
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        // The phase comes from the sample index, so both channels share one waveform and differ
        // only in amplitude.
        const auto s = (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * i / sampleRate);
        b.setSample (0, i, ampL * s);
        b.setSample (1, i, ampR * s);
    }
    return b;
}

inline juce::AudioBuffer<float> noiseSignal (int n, unsigned seed = 7, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> b (2, n);
    // A fixed seed gives the same noise on every run. All of channel 0 is drawn before channel 1.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, dist (rng));
    return b;
}

// True when two buffers hold the same samples, bit for bit.
inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

inline bool allFiniteSamples (const juce::AudioBuffer<float>& b, int start = 0)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = start; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

inline float peakOf (const juce::AudioBuffer<float>& b, int start = 0)
{
    float peak = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = start; i < b.getNumSamples(); ++i)
            peak = std::max (peak, std::abs (b.getSample (ch, i)));
    return peak;
}
