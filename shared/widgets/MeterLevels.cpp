#include "shared/widgets/MeterLevels.h"
#include "shared/widgets/KitColours.h"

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
