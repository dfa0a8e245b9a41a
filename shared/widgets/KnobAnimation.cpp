/*
 * Advances the knob's three animations once per timer tick, with every fade scaled by the number
 * of ticks caught up at once.
 */
#include "shared/widgets/KnobAnimation.h"

#include <algorithm>
#include <cmath>

void KnobAnimation::startDrag() noexcept
{
    lastTrailAngle = noAngle;
    trail.clear();
}

void KnobAnimation::flash() noexcept
{
    resetFlash = 1.0f;
}

void KnobAnimation::clearTrail() noexcept
{
    trail.clear();
}

bool KnobAnimation::advance (bool dragging, float angle, bool fineMode, int steps) noexcept
{
    // Zero or negative steps count as one tick, so every call moves the fades forward.
    const auto n = (float) std::max (1, steps);
    bool active = false;

    if (dragging)
    {
        // A pointer that has not moved adds no tick. noAngle makes the first angle after startDrag
        // always count.
        if (std::abs (angle - lastTrailAngle) > 0.001f)
        {
            trail.push_back ({ angle, 1.0f });
            while (trail.size() > maxTrailTicks)
                trail.pop_front();
            lastTrailAngle = angle;
        }
        active = true;
    }

    // Faded ticks stay in the trail until the next drag start or reset clears it.
    for (auto& tick : trail)
    {
        if (tick.alpha > 0.0f)
        {
            // The trail fades by 1/120 per tick, so a fresh tick is gone after 120 ticks (about
            // 1.9 s at 16 ms). With steps 3, alpha 1 drops to 0.975.
            tick.alpha = std::max (0.0f, tick.alpha - n * (1.0f / 120.0f));
            if (tick.alpha > 0.0f)
                active = true;
        }
    }

    if (resetFlash > 0.0f)
    {
        // The flash fades over 18 ticks.
        resetFlash = std::max (0.0f, resetFlash - n * (1.0f / 18.0f));
        active = true;
    }

    if (fineMode)
    {
        // The fine glow rises over 8 ticks and falls over 12. False comes back only once it has
        // settled and nothing else moved.
        if (fineGlow < 1.0f)
            fineGlow = std::min (1.0f, fineGlow + n * 0.125f);
        else if (! active)
            return false;
    }
    else
    {
        if (fineGlow > 0.0f)
            fineGlow = std::max (0.0f, fineGlow - n * (1.0f / 12.0f));
        else if (! active)
            return false;
    }

    return true;
}
