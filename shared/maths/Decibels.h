#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Decibels
{
    // The lowest level a meter reports.
    inline constexpr float floorDb = -100.0f;

    // A linear level in dB, floored at -100. A level that is not above zero (or not a number)
    // reads `silenceDb`; an infinite one reads as the largest float (about +770 dB), so an
    // overflowing sum of squares still gives a finite level.
    inline float levelToDb (float linear, float silenceDb = floorDb) noexcept
    {
        if (! (linear > 0.0f))
            return silenceDb;

        return std::max (20.0f * std::log10 (std::min (linear, std::numeric_limits<float>::max())), floorDb);
    }

    // A gain in dB as a linear factor, 10 ^ (dB / 20) in single precision: silence at or below
    // the floor.
    inline float dbToGain (float db) noexcept
    {
        return db > floorDb ? std::pow (10.0f, db * 0.05f) : 0.0f;
    }
}
