#pragma once

#include "shared/maths/Decibels.h"

#include <algorithm>
#include <cmath>

// The level of a signal as the processors publish it for their meters: the peak of each block,
// and the RMS over a window of at least `windowSquares` squares (whole blocks; the squares of
// all channels measured together count alike), both in dB floored at -100. A sample that is
// not a finite number is left out, so that it cannot wedge the window. Audio thread only;
// allocates nothing.
class BlockMeter
{
public:
    BlockMeter (int windowSquares, float silenceDb) noexcept
        : window (windowSquares), silence (silenceDb) {}

    // Measures one block of `numSamples` samples of each channel. Answers true when a window
    // closed and rmsDb() holds a new value.
    bool measure (const float* const* channels, int numChannels, int numSamples) noexcept
    {
        float peakLevel = 0.0f, sum = sumSquares;

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                add (channels[ch][i], peakLevel, sum);

        return finish (peakLevel, sum, (long long) numSamples * numChannels);
    }

    bool measure (const float* samples, int numSamples) noexcept { return measure (&samples, 1, numSamples); }

    // Two meters of one channel each, measured in one pass (two independent running sums keep
    // the processor busier than one after the other). Answers whether their windows closed.
    static bool measurePair (BlockMeter& a, const float* samplesA, BlockMeter& b, const float* samplesB,
                             int numSamples) noexcept
    {
        float peakA = 0.0f, peakB = 0.0f, sumA = a.sumSquares, sumB = b.sumSquares;

        for (int i = 0; i < numSamples; ++i)
        {
            add (samplesA[i], peakA, sumA);
            add (samplesB[i], peakB, sumB);
        }

        const bool closedA = a.finish (peakA, sumA, numSamples);
        const bool closedB = b.finish (peakB, sumB, numSamples);
        return closedA && closedB;
    }

    // Starts a new window (the last levels stay).
    void restartWindow() noexcept
    {
        sumSquares = 0.0f;
        squares = 0;
    }

    float peakDb() const noexcept { return peak; }
    float rmsDb() const noexcept { return rms; }

private:
    int window;
    float silence;
    float sumSquares = 0.0f;
    int squares = 0;
    float peak = Decibels::floorDb, rms = Decibels::floorDb;

    static void add (float v, float& peakLevel, float& sum) noexcept
    {
        if (! std::isfinite (v))
            return;

        peakLevel = std::max (peakLevel, std::abs (v));
        sum += v * v;
    }

    bool finish (float peakLevel, float sum, long long numSquares) noexcept
    {
        peak = Decibels::levelToDb (peakLevel, silence);
        sumSquares = sum;

        // Counted in 64 bits: a single huge block must not overflow the count.
        const long long count = (long long) squares + numSquares;

        if (count < window)
        {
            squares = (int) count;
            return false;
        }

        rms = Decibels::levelToDb (std::sqrt (sumSquares / (float) count), silence);
        sumSquares = 0.0f;
        squares = 0;
        return true;
    }
};
