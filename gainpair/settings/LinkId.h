#pragma once

#include <cmath>

// The pair's Link IDs run from 1 to 50: a parameter, a folder or a record name is never made
// from anything else.
namespace LinkId
{
    inline constexpr int min = 1;
    inline constexpr int max = 50;

    constexpr int clamp (int id) noexcept
    {
        return id < min ? min : (id > max ? max : id);
    }

    // The Link ID a raw parameter value names: truncated toward zero and clamped; a value
    // that is not a finite number names 1.
    inline int fromParameterValue (float value) noexcept
    {
        if (! std::isfinite (value))
            return min;

        // Held within a range an int can take before the truncation.
        return clamp ((int) (value < -1000.0f ? -1000.0f : (value > 1000.0f ? 1000.0f : value)));
    }
}
