#pragma once

#include <cmath>

// The nearest integer, halves to even (in the default rounding mode): the rounding of every
// layout and scaled value in the editors.
inline int roundHalfEven (double x) noexcept
{
    return (int) std::nearbyint (x);
}
