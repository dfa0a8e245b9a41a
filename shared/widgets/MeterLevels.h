#pragma once

#include <juce_graphics/juce_graphics.h>

// The levels a meter shows: each input clamped, the peak smoothed with attack and release, the
// RMS with rise and fall, and the peak hold with its timed release and fade. The meter's timer
// ticks it 60 times a second; the caller passes the time (milliseconds of a monotonic clock).
class MeterLevels
{
public:
    static constexpr float floorDb = -99.0f;

    // The level an input is shown at: the floor for silence and for anything that is not a
    // number, else -98 up to +3 dB.
    static float clampLevel (float db) noexcept;

    // One-pole smoothing coefficient of a time constant for 60 updates per second.
    static float coefficientForMs (float ms) noexcept;

    MeterLevels() noexcept;

    // One peak and one RMS level in dB; the hold follows the clamped peak.
    void push (float peakDb, float rmsDb, double nowMs) noexcept;

    // One tick: without a push since the last tick the levels sink towards the floor; a hold
    // is released 3 s after its last new maximum and then fades in 30 ticks. True when
    // anything changed that shows.
    bool tick (double nowMs) noexcept;

    // Ticks that did not run while the meter was not on screen, caught up at once: `ticks`
    // ticks one 16 ms step apart, the last of them now, each after a push of these levels, as
    // the editor's ticks would have fed them. The levels end where that many pushes take them,
    // and the hold is set, released and faded as those ticks would have done it.
    void catchUp (float peakDb, float rmsDb, int ticks, double nowMs) noexcept;

    // The same without pushes: the levels sink as those ticks would have let them.
    void catchUp (int ticks, double nowMs) noexcept;

    // Hold mode set from outside: the line shows at full, or vanishes with its held value.
    void setHoldMode (bool on) noexcept;

    // Hold mode toggled by the user: turning it on holds the current peak; turning it off
    // restarts the 3 s timeout from now.
    void toggleHoldMode (double nowMs) noexcept;

    // The read-out was clicked: no hold until the next level arrives. The mode stays.
    void clearHold() noexcept;

    // The ballistics' times in ms. The RMS window is held within 50..1000 ms and sets both
    // RMS coefficients; attack and release are taken as they are.
    void setAttackMs (float ms) noexcept;
    void setReleaseMs (float ms) noexcept;
    void setRmsWindowMs (float ms) noexcept;
    void setTimes (float attackMs, float releaseMs, float rmsWindowMs) noexcept;

    float getAttackMs() const noexcept      { return attackMs; }
    float getReleaseMs() const noexcept     { return releaseMs; }
    float getRmsWindowMs() const noexcept   { return rmsWindowMs; }
    float getAttackCoeff() const noexcept   { return attackCoeff; }
    float getReleaseCoeff() const noexcept  { return releaseCoeff; }
    float getRmsRiseCoeff() const noexcept  { return rmsRiseCoeff; }
    float getRmsFallCoeff() const noexcept  { return rmsFallCoeff; }

    float getPeakDb() const noexcept        { return peakDb; }
    float getRmsDb() const noexcept         { return rmsDb; }
    float getHoldDb() const noexcept        { return holdDb; }
    float getHoldAlpha() const noexcept     { return holdAlpha; }
    bool isHoldReleased() const noexcept    { return holdReleased; }
    bool isHoldMode() const noexcept        { return holdMode; }
    bool showsHoldLine() const noexcept     { return holdDb > floorDb && holdAlpha > 0.0f; }

    // The read-out under the bar: the hold level with one decimal ("-inf" at the floor, a
    // plus sign from 0 dB), and the colours of its text and outline.
    static juce::String readoutTextFor (float holdDb);
    juce::Colour readoutTextColour() const noexcept;
    juce::Colour readoutOutlineColour() const noexcept;

private:
    void holdAcross (const float* pushedPeakDb, int ticks, double nowMs) noexcept;

    float peakDb = floorDb, rmsDb = floorDb, holdDb = floorDb;
    double holdTime = 0.0;     // when the held maximum was set; 0: no timeout is running
    float holdAlpha = 0.0f;
    bool holdReleased = false, holdMode = false, hasNewData = false;

    float attackMs = 1.0f, releaseMs = 200.0f, rmsWindowMs = 300.0f;
    float attackCoeff, releaseCoeff, rmsRiseCoeff, rmsFallCoeff;
};
