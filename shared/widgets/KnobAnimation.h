#pragma once

#include <cstddef>
#include <deque>

// One remembered pointer position of a drag: the knob angle at that moment and its fading alpha.
struct TrailTick
{
    float angle = 0.0f;
    float alpha = 1.0f;
};

// The knob's animations, advanced once per tick of its 16 ms timer: the trail of pointer
// positions a drag leaves behind, the flash of a reset and the rings of fine mode.
class KnobAnimation
{
public:
    static constexpr size_t maxTrailTicks = 50;

    // A drag starts: the previous trail goes.
    void startDrag() noexcept;

    // The knob flashes (a reset, or the default typed into the value editor).
    void flash() noexcept;

    void clearTrail() noexcept;

    // One tick, or `steps` ticks at once (a knob not on screen catching up the time that
    // passed). While dragging, a pointer angle that moved is added to the trail; the trail and
    // the flash fade; the fine rings grow while fine mode is held and fade after it. False once
    // everything has come to rest, so the timer can stop.
    bool advance (bool dragging, float angle, bool fineMode, int steps = 1) noexcept;

    const std::deque<TrailTick>& getTrail() const noexcept   { return trail; }
    float getResetFlash() const noexcept                      { return resetFlash; }
    float getFineGlow() const noexcept                        { return fineGlow; }

private:
    static constexpr float noAngle = -999.0f;

    std::deque<TrailTick> trail;
    float lastTrailAngle = noAngle;
    float resetFlash = 0.0f, fineGlow = 0.0f;
};
