#include "wendrax/processor/WendraxAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Ring = std::atomic<float>[WendraxAudioProcessor::fifoSize];

    // Relaxed stores of a contiguous run, four to an iteration (atomic stores are not merged
    // into vector stores, so the loop overhead would otherwise count for each sample).
    void storeRun (std::atomic<float>* destination, const float* source, int n) noexcept
    {
        int i = 0;

        for (; i + 4 <= n; i += 4)
        {
            destination[i].store (source[i], std::memory_order_relaxed);
            destination[i + 1].store (source[i + 1], std::memory_order_relaxed);
            destination[i + 2].store (source[i + 2], std::memory_order_relaxed);
            destination[i + 3].store (source[i + 3], std::memory_order_relaxed);
        }

        for (; i < n; ++i)
            destination[i].store (source[i], std::memory_order_relaxed);
    }

    // Stores n samples into a ring from position w0 on, in at most two runs without masking.
    // A block longer than the ring leaves its last fifoSize samples, as writing them all would.
    void storeIntoRing (Ring& ring, int w0, const float* source, int n) noexcept
    {
        constexpr int size = WendraxAudioProcessor::fifoSize;

        if (n > size)
        {
            w0 = (int) (((unsigned) w0 + (unsigned) (n - size)) & (unsigned) WendraxAudioProcessor::fifoMask);
            source += n - size;
            n = size;
        }

        const int firstRun = std::min (n, size - w0);

        storeRun (ring + w0, source, firstRun);
        storeRun (ring, source + firstRun, n - firstRun);
    }
}

void WendraxAudioProcessor::writeInputRing (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    const int w0 = inFifoWrite.load (std::memory_order_relaxed);
    const auto total = inFifoCount.announce (numSamples);
    storeIntoRing (inFifo[0], w0, buffer.getReadPointer (0), numSamples);
    storeIntoRing (inFifo[1], w0, buffer.getReadPointer (1), numSamples);

    inFifoCount.publish (total);
    inFifoWrite.store ((int) (((unsigned) w0 + (unsigned) numSamples) & (unsigned) fifoMask), std::memory_order_release);
}

void WendraxAudioProcessor::publishOutput (const float* left, const float* right, int numSamples, bool bypassed) noexcept
{
    if (numSamples <= 0)
        return;

    // A window never mixes processed and bypassed signal.
    if (bypassed != lastBypass)
        resetMetering (bypassed);

    const int o0 = outFifoWrite.load (std::memory_order_relaxed);
    const auto total = outFifoCount.announce (numSamples);
    storeIntoRing (outFifo[0], o0, left, numSamples);
    storeIntoRing (outFifo[1], o0, right, numSamples);

    // Both channels count the same samples, so their windows close together.
    const bool windowClosed = BlockMeter::measurePair (meterL, left, meterR, right, numSamples);

    outFifoCount.publish (total);
    outFifoWrite.store ((int) (((unsigned) o0 + (unsigned) numSamples) & (unsigned) fifoMask), std::memory_order_release);

    peakDbL.store (meterL.peakDb(), std::memory_order_release);
    peakDbR.store (meterR.peakDb(), std::memory_order_release);

    if (windowClosed)
    {
        rmsDbL.store (meterL.rmsDb(), std::memory_order_release);
        rmsDbR.store (meterR.rmsDb(), std::memory_order_release);
    }
}

void WendraxAudioProcessor::resetMetering (bool bypassed) noexcept
{
    meterL.restartWindow();
    meterR.restartWindow();
    lastBypass = bypassed;
}

float WendraxAudioProcessor::getPeakDb (int channel) const noexcept
{
    return (channel == 0 ? peakDbL : peakDbR).load (std::memory_order_acquire);
}

float WendraxAudioProcessor::getRmsDb (int channel) const noexcept
{
    return (channel == 0 ? rmsDbL : rmsDbR).load (std::memory_order_acquire);
}
