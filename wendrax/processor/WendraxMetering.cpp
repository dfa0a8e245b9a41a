#include "wendrax/processor/WendraxAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int rmsWindowSamples = 512;

    // A linear level in dBFS: floored at -100, while an exact zero (digital silence) reads -99.
    float gainToDecibels (float x) noexcept
    {
        if (x > 0.0f)
            return std::max (20.0f * std::log10 (x), -100.0f);

        return -99.0f;
    }
}

void WendraxAudioProcessor::writeInputRing (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (1);
    const int w0 = inFifoWrite.load (std::memory_order_relaxed);

    for (int i = 0; i < numSamples; ++i)
    {
        const int index = (w0 + i) & fifoMask;
        inFifo[0][index].store (left[i], std::memory_order_relaxed);
        inFifo[1][index].store (right[i], std::memory_order_relaxed);
    }

    inFifoWrite.exchange ((int) (((unsigned) w0 + (unsigned) numSamples) & (unsigned) fifoMask));
}

void WendraxAudioProcessor::publishOutput (const float* left, const float* right, int numSamples, bool bypassed) noexcept
{
    if (numSamples <= 0)
        return;

    // A window never mixes processed and bypassed signal.
    if (bypassed != lastBypass)
    {
        sumSquaresL = sumSquaresR = 0.0f;
        rmsSampleCount = 0;
        lastBypass = bypassed;
    }

    const int o0 = outFifoWrite.load (std::memory_order_relaxed);
    float peakL = 0.0f, peakR = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const float l = left[i], r = right[i];
        sumSquaresL += l * l;
        sumSquaresR += r * r;

        const int index = (o0 + i) & fifoMask;
        outFifo[0][index].store (l, std::memory_order_relaxed);
        outFifo[1][index].store (r, std::memory_order_relaxed);

        peakL = std::max (peakL, std::abs (l));
        peakR = std::max (peakR, std::abs (r));
    }

    outFifoWrite.exchange ((int) (((unsigned) o0 + (unsigned) numSamples) & (unsigned) fifoMask));

    peakDbL.exchange (gainToDecibels (peakL));
    peakDbR.exchange (gainToDecibels (peakR));

    // Counted in 64 bits: a single huge block must not overflow the count.
    const long long count = (long long) rmsSampleCount + numSamples;

    if (count >= rmsWindowSamples)
    {
        rmsDbL.exchange (gainToDecibels (std::sqrt (sumSquaresL / (float) count)));
        rmsDbR.exchange (gainToDecibels (std::sqrt (sumSquaresR / (float) count)));
        sumSquaresL = sumSquaresR = 0.0f;
        rmsSampleCount = 0;
    }
    else
    {
        rmsSampleCount = (int) count;
    }
}

void WendraxAudioProcessor::resetMetering (bool bypassed) noexcept
{
    sumSquaresL = sumSquaresR = 0.0f;
    rmsSampleCount = 0;
    lastBypass = bypassed;
}
