#include "shared/widgets/MeterLevels.h"
#include "shared/widgets/KitColours.h"
#include "shared/widgets/OnScreen.h"

#include <cmath>

namespace
{
    constexpr double holdTimeoutMs = 3000.0;
    constexpr float fadeStep = 1.0f / 30.0f;
    constexpr float decayShare = 0.05f;      // of a release step per tick without pushes
    constexpr float snapBelowDb = -98.5f;

    float clampRmsWindow (float ms) noexcept
    {
        return juce::jlimit (50.0f, 1000.0f, ms);
    }

    // Sinks a level towards the floor; true when it moved.
    bool decay (float& db, float coefficient) noexcept
    {
        if (db <= MeterLevels::floorDb)
            return false;

        db += (MeterLevels::floorDb - db) * coefficient * decayShare;
        if (db < snapBelowDb)
            db = MeterLevels::floorDb;
        return true;
    }

    // `steps` steps of db += (target - db) * coefficient: each leaves 1 - coefficient of the way.
    float approach (float db, float target, float coefficient, int steps) noexcept
    {
        return target + (db - target) * std::pow (1.0f - coefficient, (float) steps);
    }

    // `steps` ticks of decay at once.
    void decayAcross (float& db, float coefficient, int steps) noexcept
    {
        if (db <= MeterLevels::floorDb || steps <= 0)
            return;

        db = approach (db, MeterLevels::floorDb, coefficient * decayShare, steps);
        if (db < snapBelowDb)
            db = MeterLevels::floorDb;
    }
}

float MeterLevels::clampLevel (float x) noexcept
{
    if (std::isnan (x) || x <= floorDb)
        return floorDb;

    if (x < -98.0f)
        return -98.0f;

    return juce::jmin (x, 3.0f);
}

float MeterLevels::coefficientForMs (float ms) noexcept
{
    if (ms <= 0.0f)
        return 1.0f;

    return 1.0f - std::exp (-1.0f / (ms * 0.001f * 60.0f));
}

// The RMS rise starts at c(50) and follows the window only once a window is set.
MeterLevels::MeterLevels() noexcept
    : attackCoeff (coefficientForMs (1.0f)),
      releaseCoeff (coefficientForMs (200.0f)),
      rmsRiseCoeff (coefficientForMs (50.0f)),
      rmsFallCoeff (coefficientForMs (300.0f))
{
}

//==============================================================================
void MeterLevels::push (float p, float r, double nowMs) noexcept
{
    p = clampLevel (p);
    r = clampLevel (r);

    peakDb += (p - peakDb) * (p > peakDb ? attackCoeff : releaseCoeff);
    rmsDb  += (r - rmsDb)  * (r > rmsDb ? rmsRiseCoeff : rmsFallCoeff);
    hasNewData = true;

    if (holdMode)
    {
        // A new maximum shows the line again, also after the read-out cleared it.
        if (p > holdDb)
        {
            holdDb = p;
            holdAlpha = 1.0f;
        }
    }
    else if (p > holdDb || holdDb <= floorDb)
    {
        holdDb = p;
        holdTime = nowMs;
        holdAlpha = 1.0f;
        holdReleased = false;
    }
}

bool MeterLevels::tick (double nowMs) noexcept
{
    bool changed = false;

    if (! hasNewData)
    {
        changed = decay (peakDb, releaseCoeff);
        changed = decay (rmsDb, rmsFallCoeff) || changed;
    }

    hasNewData = false;

    if (! holdMode && holdDb > floorDb && ! holdReleased && holdTime > 0.0
        && nowMs - holdTime >= holdTimeoutMs)
    {
        holdReleased = true;
        changed = true;
    }

    if (! holdMode && holdReleased && holdAlpha > 0.0f)
    {
        holdAlpha -= fadeStep;

        if (holdAlpha <= 0.0f)
        {
            holdAlpha = 0.0f;
            holdReleased = false;
            holdDb = floorDb;
        }

        changed = true;
    }

    return changed;
}

//==============================================================================
// The catch-ups take the ticks together; one tick is the tick itself.
void MeterLevels::catchUp (float p, float r, int ticks, double nowMs) noexcept
{
    if (ticks <= 1)
    {
        push (p, r, nowMs);
        tick (nowMs);
        return;
    }

    const auto peak = clampLevel (p), rms = clampLevel (r);

    // The level pushed again and again only comes nearer: the coefficient stays that of its side.
    peakDb = approach (peakDb, peak, peak > peakDb ? attackCoeff : releaseCoeff, ticks);
    rmsDb = approach (rmsDb, rms, rms > rmsDb ? rmsRiseCoeff : rmsFallCoeff, ticks);
    hasNewData = false;

    holdAcross (&peak, ticks, nowMs);
}

void MeterLevels::catchUp (int ticks, double nowMs) noexcept
{
    if (ticks <= 1)
    {
        tick (nowMs);
        return;
    }

    // A push since the last tick keeps the first of them from sinking.
    const int sinking = hasNewData ? ticks - 1 : ticks;
    hasNewData = false;
    decayAcross (peakDb, releaseCoeff, sinking);
    decayAcross (rmsDb, rmsFallCoeff, sinking);

    holdAcross (nullptr, ticks, nowMs);
}

// The hold across ticks one step apart, the last at nowMs, each after a push of the clamped
// peak when there is one: from hold to hold rather than tick by tick. A push sets a new hold on
// a new maximum, or once the last hold is gone; a hold is released by the first tick 3 s or more
// after it was set, and from that tick on fades by 1/30 a tick until it is gone.
void MeterLevels::holdAcross (const float* pushed, int ticks, double nowMs) noexcept
{
    if (holdMode)
    {
        if (pushed != nullptr && *pushed > holdDb)
        {
            holdDb = *pushed;
            holdAlpha = 1.0f;
        }
        return;
    }

    constexpr double stepMs = OnScreenPace::stepMs;
    const auto timeOf = [=] (int i) { return nowMs - (double) (ticks - i) * stepMs; };

    for (int i = 1; i <= ticks;)
    {
        if (pushed != nullptr && (*pushed > holdDb || holdDb <= floorDb))
        {
            holdDb = *pushed;
            holdTime = timeOf (i);
            holdAlpha = 1.0f;
            holdReleased = false;
        }

        int fadeFrom = i;
        if (! holdReleased)
        {
            if (holdDb <= floorDb || holdTime <= 0.0)
                return;

            fadeFrom = i + juce::jmax (0, (int) std::ceil ((holdTime + holdTimeoutMs - timeOf (i)) / stepMs));
            if (fadeFrom > ticks)
                return;

            holdReleased = true;
        }

        const int fadeTicks = ticks - fadeFrom + 1;
        const int ticksToGone = juce::jmax (0, (int) std::ceil (holdAlpha / fadeStep - 1.0e-3f));
        if (ticksToGone > fadeTicks)
        {
            holdAlpha -= (float) fadeTicks * fadeStep;
            return;
        }

        holdAlpha = 0.0f;
        holdReleased = false;
        holdDb = floorDb;

        if (pushed == nullptr)
            return;

        i = fadeFrom + ticksToGone;   // the next tick's push starts a new hold
    }
}

//==============================================================================
void MeterLevels::setHoldMode (bool on) noexcept
{
    holdMode = on;
    holdReleased = false;

    if (on)
    {
        holdAlpha = 1.0f;
        holdTime = 0.0;
    }
    else
    {
        // The line vanishes at once, and with it the held value: no timeout is running that
        // would ever release it.
        holdAlpha = 0.0f;
        holdDb = floorDb;
        holdTime = 0.0;
    }
}

void MeterLevels::toggleHoldMode (double nowMs) noexcept
{
    if (! holdMode)
    {
        holdMode = true;
        holdDb = peakDb;
        holdTime = 0.0;
    }
    else
    {
        holdMode = false;
        holdTime = nowMs;
    }

    holdAlpha = 1.0f;
    holdReleased = false;
}

void MeterLevels::clearHold() noexcept
{
    holdDb = floorDb;
    holdAlpha = 0.0f;
    holdTime = 0.0;
    holdReleased = false;
}

//==============================================================================
void MeterLevels::setAttackMs (float ms) noexcept
{
    attackMs = ms;
    attackCoeff = coefficientForMs (ms);
}

void MeterLevels::setReleaseMs (float ms) noexcept
{
    releaseMs = ms;
    releaseCoeff = coefficientForMs (ms);
}

void MeterLevels::setRmsWindowMs (float ms) noexcept
{
    rmsWindowMs = clampRmsWindow (ms);
    rmsRiseCoeff = coefficientForMs (0.167f * rmsWindowMs);
    rmsFallCoeff = coefficientForMs (rmsWindowMs);
}

void MeterLevels::setTimes (float newAttackMs, float newReleaseMs, float newRmsWindowMs) noexcept
{
    setAttackMs (newAttackMs);
    setReleaseMs (newReleaseMs);
    setRmsWindowMs (newRmsWindowMs);
}

//==============================================================================
juce::String MeterLevels::readoutTextFor (float db)
{
    if (db <= -98.95f)
        return "-inf";

    return (db >= 0.0f ? "+" : "") + juce::String (db, 1);
}

juce::Colour MeterLevels::readoutTextColour() const noexcept
{
    if (holdDb >= 0.0f)      return KitColours::clipRed;
    if (holdMode)            return KitColours::accent;
    if (holdDb > floorDb)    return KitColours::readoutText;
    return KitColours::meterLabel;
}

juce::Colour MeterLevels::readoutOutlineColour() const noexcept
{
    if (holdMode)
        return KitColours::accentFrame;

    if (showsHoldLine())
        return KitColours::readoutHeldOutline;

    return KitColours::readoutOutline;
}
