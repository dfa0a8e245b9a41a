#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

// A linear ramp of a gain in dB, as both plug-ins of the pair apply it: 0.15 s long, a new
// target that is approximately the current one leaves the ramp running, and the last step lands
// exactly on the target.
//
// The ramp itself belongs to the audio thread. Other threads (the timer, a state load) never
// write into it: they ask for a jump with requestJump, and the audio thread applies the request
// at the start of its next block (applyPendingJump).
class DbSmoother
{
public:
    static constexpr double rampSeconds = 0.15;

    // floor (sampleRate * 0.15), computed so that 48000 Hz gives 7200 and not 7199.
    static int stepsFor (double sampleRate) noexcept
    {
        if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
            return 0;
        return (int) std::min (std::floor (sampleRate * 15.0 / 100.0), 1.0e8);
    }

    DbSmoother() { setRampSteps (stepsFor (44100.0)); }

    // Sets the ramp length and stops any ramp in progress (owner thread, audio not running).
    void setRampSteps (int numSteps) noexcept       { steps = numSteps; smoother.reset (numSteps); }
    void setSampleRate (double sampleRate) noexcept { setRampSteps (stepsFor (sampleRate)); }
    int getRampSteps() const noexcept               { return steps; }

    // Jumps without a ramp (owner thread, audio not running: constructor, prepareToPlay).
    void setCurrentAndTargetValue (float value) noexcept
    {
        jumpRequested.store (false, std::memory_order_relaxed);
        smoother.setCurrentAndTargetValue (value);
    }

    // Any thread: the next applyPendingJump sets current value and target to `value`.
    void requestJump (float value) noexcept
    {
        requestedValue.store (value, std::memory_order_relaxed);
        jumpRequested.store (true, std::memory_order_release);
    }

    bool hasPendingJump() const noexcept { return jumpRequested.load (std::memory_order_acquire); }

    // Audio thread, at the start of a block.
    void applyPendingJump() noexcept
    {
        if (jumpRequested.exchange (false, std::memory_order_acquire))
            smoother.setCurrentAndTargetValue (requestedValue.load (std::memory_order_relaxed));
    }

    // Starts a new ramp from the current value unless `value` is approximately the current target.
    void setTargetValue (float value) noexcept
    {
        if (approximatelyEqual (value, smoother.getTargetValue()))
            return;
        smoother.setTargetValue (value);
    }

    float getNextValue() noexcept          { return smoother.getNextValue(); }
    float getCurrentValue() const noexcept { return smoother.getCurrentValue(); }
    float getTargetValue() const noexcept  { return smoother.getTargetValue(); }
    bool isSmoothing() const noexcept      { return smoother.isSmoothing(); }

    // The comparison of targets: equal within the float's relative precision, or both within
    // the smallest normal number of each other; infinities and NaNs only equal themselves.
    static bool approximatelyEqual (float a, float b) noexcept
    {
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b || (std::isnan (a) && std::isnan (b));

        const auto diff = std::abs (a - b);
        return diff <= std::numeric_limits<float>::min()
            || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoother;
    int steps = 0;
    std::atomic<float> requestedValue { 0.0f };
    std::atomic<bool> jumpRequested { false };
};
