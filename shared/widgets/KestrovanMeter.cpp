#include "shared/widgets/KestrovanMeter.h"
#include "shared/widgets/MeterSettingsPanel.h"
#include "shared/widgets/KitColours.h"
#include "shared/widgets/KitFonts.h"

#include <cmath>

namespace
{
    constexpr float floorDb = -99.0f;
    constexpr double holdTimeoutMs = 3000.0;
    constexpr float fadeStep = 1.0f / 30.0f;

    // Every level above the floor is shown between -98 and +3 dB; anything that is not a number
    // counts as the floor.
    float clampLevel (float x) noexcept
    {
        if (std::isnan (x) || x <= floorDb)
            return floorDb;

        if (x < -98.0f)
            return -98.0f;

        return juce::jmin (x, 3.0f);
    }

    juce::Colour segmentColour (int y, int top, int colH) noexcept
    {
        const auto q = 1.0f - (float) (y - top) / (float) colH;

        if (q > 0.875f) return KitColours::ledOrange;
        if (q > 0.625f) return KitColours::ledAmber;
        return KitColours::ledGreen;
    }

    juce::Rectangle<float> insetHalf (juce::Rectangle<float> r) noexcept
    {
        return { r.getX() + 0.5f, r.getY() + 0.5f,
                 juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight() - 1.0f) };
    }
}

//==============================================================================
KestrovanMeter::KestrovanMeter (KitVariant v)
    : variant (v),
      clock ([] { return juce::Time::getMillisecondCounterHiRes(); }),
      attackCoeff (coefficientForMs (1.0f)),
      releaseCoeff (coefficientForMs (200.0f)),
      rmsRiseCoeff (coefficientForMs (50.0f)),
      rmsFallCoeff (coefficientForMs (300.0f))
{
    setOpaque (false);
    startTimer (16);
}

KestrovanMeter::~KestrovanMeter()
{
    stopTimer();

    if (settingsOverlay != nullptr)
        if (auto* p = settingsOverlay->getParentComponent())
            p->removeChildComponent (settingsOverlay.get());

    if (settingsPanel != nullptr)
        if (auto* p = settingsPanel->getParentComponent())
            p->removeChildComponent (settingsPanel.get());

    settingsOverlay.reset();
    settingsPanel.reset();
}

float KestrovanMeter::coefficientForMs (float ms) noexcept
{
    if (ms <= 0.0f)
        return 1.0f;

    return 1.0f - std::exp (-1.0f / (ms * 0.001f * 60.0f));
}

void KestrovanMeter::setClock (Clock newClock)
{
    clock = newClock != nullptr ? std::move (newClock)
                                : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); });
}

double KestrovanMeter::now() const
{
    return clock();
}

//==============================================================================
void KestrovanMeter::pushLevels (float p, float r)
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
        holdTime = now();
        holdAlpha = 1.0f;
        holdReleased = false;
    }

    needsRepaint = true;
}

void KestrovanMeter::timerCallback()
{
    if (! isVisible())
        return;

    bool shouldRepaint = needsRepaint;
    needsRepaint = false;

    if (! hasNewData)
    {
        if (peakDb > floorDb)
        {
            peakDb += (floorDb - peakDb) * releaseCoeff * 0.05f;
            if (peakDb < -98.5f)
                peakDb = floorDb;
            shouldRepaint = true;
        }

        if (rmsDb > floorDb)
        {
            rmsDb += (floorDb - rmsDb) * rmsFallCoeff * 0.05f;
            if (rmsDb < -98.5f)
                rmsDb = floorDb;
            shouldRepaint = true;
        }
    }

    hasNewData = false;

    if (! holdMode && holdDb > floorDb && ! holdReleased && holdTime > 0.0
        && now() - holdTime >= holdTimeoutMs)
    {
        holdReleased = true;
        shouldRepaint = true;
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
    }
    else if (! shouldRepaint)
    {
        return;
    }

    repaint();
}

//==============================================================================
void KestrovanMeter::setHoldMode (bool on)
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

    repaint();
}

void KestrovanMeter::notifySettings()
{
    if (onSettingsChanged != nullptr)
        onSettingsChanged (attackMs, releaseMs, rmsWindowMs, brightness);
}

void KestrovanMeter::setAttackMs (float ms)
{
    attackMs = ms;
    attackCoeff = coefficientForMs (ms);
    notifySettings();
}

void KestrovanMeter::setReleaseMs (float ms)
{
    releaseMs = ms;
    releaseCoeff = coefficientForMs (ms);
    notifySettings();
}

void KestrovanMeter::setRmsWindowMs (float ms)
{
    const auto w = juce::jlimit (50.0f, 1000.0f, ms);
    rmsWindowMs = w;
    rmsRiseCoeff = coefficientForMs (0.167f * w);
    rmsFallCoeff = coefficientForMs (w);
    notifySettings();
}

void KestrovanMeter::setBrightness (float percent)
{
    brightness = percent;
    repaint();
    notifySettings();
}

void KestrovanMeter::applySettings (float newAttackMs, float newReleaseMs, float newRmsWindowMs, float newBrightness)
{
    attackMs = newAttackMs;
    releaseMs = newReleaseMs;
    rmsWindowMs = juce::jlimit (50.0f, 1000.0f, newRmsWindowMs);
    brightness = juce::jlimit (1.0f, 100.0f, newBrightness);

    attackCoeff = coefficientForMs (attackMs);
    releaseCoeff = coefficientForMs (releaseMs);
    rmsRiseCoeff = coefficientForMs (0.167f * rmsWindowMs);
    rmsFallCoeff = coefficientForMs (rmsWindowMs);
    repaint();
}

void KestrovanMeter::setScalePosition (int position)
{
    scalePosition = position;
    layoutValid = false;
    repaint();
}

void KestrovanMeter::setLabel (const juce::String& text)
{
    caption = text;
    repaint();
}

void KestrovanMeter::setTooltip (const juce::String& text)
{
    tooltip = text;
}

juce::String KestrovanMeter::getTooltip()
{
    return tooltip;
}

//==============================================================================
void KestrovanMeter::computeLayout()
{
    const auto w = getWidth(), h = getHeight();

    if (w < 4 || h < 20)
        return;

    const int pad = scalePosition == 0 ? 22 : 2;
    const int scaleWidth = scalePosition == 0 || scalePosition == 1 ? 20 : 0;
    const int barWidth = w - scaleWidth - 4;
    const int barHeight = h - 39;

    if (barWidth <= 0 || barHeight <= 0)
        return;

    captionArea = { (float) pad, 0.0f, (float) barWidth, 14.0f };
    barArea     = { (float) pad, 16.0f, (float) barWidth, (float) barHeight };
    readoutArea = { (float) pad, (float) (barHeight + 18), (float) barWidth, 19.0f };
    scaleArea   = { scalePosition == 0 ? 0.0f : (float) (barWidth + pad + 2), 16.0f,
                    (float) scaleWidth, (float) barHeight };
    ledArea     = { (float) (pad + 2), 18.0f, (float) (barWidth - 4), (float) (barHeight - 4) };

    layoutValid = true;
}

float KestrovanMeter::dbToY (float db) const noexcept
{
    if (! layoutValid)
        return barArea.getCentreY();

    const auto top = ledArea.getY() + 7.0f;
    const auto range = ledArea.getHeight() - 16.0f;

    if (db >= 0.0f)
        return top - 2.0f * db;

    if (db <= -48.0f)
        return top + range;

    return top + range - (db + 48.0f) / 48.0f * range;
}

juce::String KestrovanMeter::readoutTextFor (float db)
{
    if (db <= -98.95f)
        return "-inf";

    return (db >= 0.0f ? "+" : "") + juce::String (db, 1);
}

juce::Colour KestrovanMeter::getReadoutTextColour() const noexcept
{
    if (holdDb >= 0.0f)      return KitColours::clipRed;
    if (holdMode)            return KitColours::accent;
    if (holdDb > floorDb)    return KitColours::readoutText;
    return KitColours::meterLabel;
}

juce::Colour KestrovanMeter::getReadoutOutlineColour() const noexcept
{
    if (holdMode)
        return KitColours::accentFrame;

    if (holdDb > floorDb && holdAlpha > 0.0f)
        return KitColours::readoutHeldOutline;

    return KitColours::readoutOutline;
}

//==============================================================================
void KestrovanMeter::paint (juce::Graphics& g)
{
    if (! layoutValid)
        computeLayout();

    paintCaption (g);
    paintBar (g);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (barArea.toNearestInt());
        paintLedColumn (g);
    }
    paintHoldLine (g);
    paintScale (g);
    paintReadout (g);
}

void KestrovanMeter::paintCaption (juce::Graphics& g) const
{
    if (caption.isEmpty())
        return;

    g.setFont (KitFonts::font (9.0f));
    g.setColour (KitColours::meterLabel);
    g.drawText (caption, captionArea, juce::Justification::centred, false);
}

void KestrovanMeter::paintBar (juce::Graphics& g) const
{
    g.setColour (KitColours::meterBackground);
    g.fillRoundedRectangle (barArea, 3.0f);
    g.setColour (KitColours::outline);
    g.drawRoundedRectangle (insetHalf (barArea), 3.0f, 1.0f);
}

//==============================================================================
KestrovanMeter::LedColumn KestrovanMeter::ledColumn() const noexcept
{
    LedColumn led;
    led.x = (int) ledArea.getX();
    led.y = (int) ledArea.getY();
    led.width = (int) ledArea.getWidth();
    led.height = (int) ledArea.getHeight();
    led.colH = led.height - 16;
    led.top = led.y + 7;
    led.bottom = led.top + led.colH;
    return led;
}

int KestrovanMeter::LedColumn::columnLimit (float db) const noexcept
{
    return bottom - (int) ((float) colH * juce::jlimit (0.0f, 1.0f, (db + 48.0f) / 48.0f));
}

int KestrovanMeter::LedColumn::lowZoneLimit (float db) const noexcept
{
    return bottom + 9 - (int) (8.0f * juce::jlimit (0.0f, 1.0f, (db + 98.0f) / 50.0f));
}

// A short bar has no room for a column; its frame, hold line, scale and read-out still show.
void KestrovanMeter::paintLedColumn (juce::Graphics& g) const
{
    const auto led = ledColumn();

    if (led.colH <= 0)
        return;

    paintLedBackground (g, led);
    paintUnlitSegments (g, led);
    paintRmsColumn (g, led);
    paintPeakColumn (g, led);
}

void KestrovanMeter::paintLedBackground (juce::Graphics& g, const LedColumn& led) const
{
    g.setColour (KitColours::ledBackground);
    g.fillRect (led.x, led.y, led.width, led.height);

    g.setColour (KitColours::clipRed.withAlpha ((juce::uint8) 20));
    g.fillRect (led.x, led.y, led.width, 6);
    g.setColour (KitColours::ledSeparator);
    g.fillRect (led.x, led.y + 6, led.width, 1);
}

void KestrovanMeter::paintUnlitSegments (juce::Graphics& g, const LedColumn& led) const
{
    led.forColumnRows (led.top, [&] (int y)
    {
        g.setColour (segmentColour (y, led.top, led.colH).withAlpha ((juce::uint8) 18));
        g.fillRect (led.x, y, led.width, 2);
    });

    g.setColour (KitColours::ledGreen.withAlpha ((juce::uint8) 18));
    led.forLowZoneRows (led.bottom + 1, [&] (int y) { g.fillRect (led.x, y, led.width, 2); });
}

// The RMS column, its low zone and its clip strip, across the column's full width.
void KestrovanMeter::paintRmsColumn (juce::Graphics& g, const LedColumn& led) const
{
    g.setColour (KitColours::rmsSegment);
    led.forColumnRows (led.columnLimit (rmsDb), [&] (int y) { g.fillRect (led.x, y, led.width, 2); });
    led.forLowZoneRows (led.lowZoneLimit (rmsDb), [&] (int y) { g.fillRect (led.x, y, led.width, 2); });

    if (rmsDb > 0.0f)
        g.fillRect (led.x, led.y, led.width, 6);
}

//==============================================================================
KestrovanMeter::PeakColumn KestrovanMeter::peakColumn (const LedColumn& led) const noexcept
{
    PeakColumn peak;

    if (variant == KitVariant::wendrax)
    {
        peak.x = led.x + 5;
        peak.width = led.width - 10;
    }
    else
    {
        const int inset = juce::jlimit (1, 3, led.width / 8);
        peak.x = led.x + inset;
        peak.width = led.width - 2 * inset;
    }

    peak.limit = led.columnLimit (peakDb);
    peak.brightness = brightness / 100.0f;
    peak.glow = peak.brightness > 0.7f;
    peak.glowStrength = peak.glow ? (peak.brightness - 0.7f) / 0.3f : 0.0f;
    peak.spread = (int) (4.0f * peak.glowStrength);
    return peak;
}

// Inset into the RMS column: the glow of the lit rows, the lit rows, the low zone and the clip strip.
void KestrovanMeter::paintPeakColumn (juce::Graphics& g, const LedColumn& led) const
{
    const auto peak = peakColumn (led);

    if (peak.glow && led.bottom - 2 >= peak.limit)
        led.forColumnRows (peak.limit, [&] (int y) { paintGlow (g, peak, y, segmentColour (y, led.top, led.colH)); });

    led.forColumnRows (peak.limit, [&] (int y)
    {
        g.setColour (segmentColour (y, led.top, led.colH).withAlpha (peak.brightness));
        g.fillRect (peak.x, y, peak.width, 2);
    });

    led.forLowZoneRows (led.lowZoneLimit (peakDb), [&] (int y)
    {
        if (peak.glow)
            paintGlow (g, peak, y, KitColours::ledGreen);

        g.setColour (KitColours::ledGreen.withAlpha (peak.brightness));
        g.fillRect (peak.x, y, peak.width, 2);
    });

    if (peakDb > 0.0f)
    {
        g.setColour (KitColours::clipRed.withAlpha (peak.brightness));
        g.fillRect (peak.x, led.y, peak.width, 6);
    }
}

// A halo four rows high around a lit segment, then a core on it.
void KestrovanMeter::paintGlow (juce::Graphics& g, const PeakColumn& peak, int y, juce::Colour colour) const
{
    g.setColour (colour.withAlpha (0.22f * peak.glowStrength));
    g.fillRect (peak.x - 2 * peak.spread, y - 1, peak.width + 4 * peak.spread, 4);
    g.setColour (colour.withAlpha (0.55f * peak.glowStrength));
    g.fillRect (peak.x - peak.spread, y, peak.width + 2 * peak.spread, 2);
}

//==============================================================================
void KestrovanMeter::paintHoldLine (juce::Graphics& g) const
{
    if (! (holdDb > floorDb && holdAlpha > 0.0f))
        return;

    const auto y = dbToY (holdDb);
    const auto a = holdAlpha;
    const auto colour = holdMode ? KitColours::accent.withMultipliedAlpha (a)
                                 : KitColours::holdLine.withAlpha (0.85f * a);
    g.setColour (colour);
    g.fillRect (barArea.getX() + 1.0f, y - 1.0f, barArea.getWidth() - 2.0f, 2.0f);
    g.setColour (colour.withAlpha (0.25f * a));
    g.fillRect (barArea.getX() + 1.0f, y - 2.0f, barArea.getWidth() - 2.0f, 4.0f);
}

// Tick marks and numbers at six levels, on the side the scale sits.
void KestrovanMeter::paintScale (juce::Graphics& g) const
{
    if (scalePosition == 2)
        return;

    g.setFont (KitFonts::font (9.0f));

    for (int level : { -36, -24, -18, -12, -6, 0 })
    {
        const auto ty = dbToY ((float) level);
        const auto text = level == 0 ? juce::String ("0") : juce::String (-level);

        g.setColour (KitColours::scaleTick);
        if (scalePosition == 1)
            g.fillRect (barArea.getRight() + 1.0f, ty, 3.0f, 0.8f);
        else
            g.fillRect (scaleArea.getRight() - 3.0f, ty, 3.0f, 0.8f);

        g.setColour (KitColours::scaleText);
        if (scalePosition == 1)
            g.drawText (text, juce::Rectangle<float> (barArea.getRight() + 4.0f, ty - 5.0f, scaleArea.getWidth() - 4.0f, 10.0f),
                        juce::Justification::centredLeft, false);
        else
            g.drawText (text, juce::Rectangle<float> (scaleArea.getX(), ty - 5.0f, scaleArea.getWidth() - 4.0f, 10.0f),
                        juce::Justification::centredRight, false);
    }
}

void KestrovanMeter::paintReadout (juce::Graphics& g) const
{
    g.setColour (KitColours::meterBackground);
    g.fillRoundedRectangle (readoutArea, 3.0f);
    g.setColour (getReadoutOutlineColour());
    g.drawRoundedRectangle (insetHalf (readoutArea), 3.0f, 1.0f);

    g.setFont (juce::Font (9.5f));
    g.setColour (getReadoutTextColour());
    g.drawText (readoutTextFor (holdDb), readoutArea, juce::Justification::centred, false);
}

void KestrovanMeter::resized()
{
    layoutValid = false;

    if (settingsPanel != nullptr)
        placeSettingsPanel();
}

//==============================================================================
void KestrovanMeter::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() && e.mods.isRightButtonDown())
    {
        toggleSettingsPanel();
        return;
    }

    if (e.mods.isShiftDown())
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
            holdTime = now();
        }

        holdAlpha = 1.0f;
        holdReleased = false;

        if (onHoldChanged != nullptr)
            onHoldChanged (holdMode);

        repaint();
        return;
    }

    const auto pos = e.position;

    if (pos.x >= readoutArea.getX() && pos.x < readoutArea.getRight()
        && pos.y >= readoutArea.getY() && pos.y < readoutArea.getBottom())
    {
        holdDb = floorDb;
        holdAlpha = 0.0f;
        holdTime = 0.0;
        holdReleased = false;
        repaint();
    }
}

//==============================================================================
void KestrovanMeter::toggleSettingsPanel()
{
    if (settingsPanel != nullptr)
    {
        closeSettingsPanel();
        return;
    }

    settingsPanel = std::make_unique<SettingsPanel> (*this);
    placeSettingsPanel();

    if (auto* parent = getParentComponent())
    {
        if (variant == KitVariant::wendrax)
        {
            // A click anywhere outside the panel lands on the overlay and only closes the panel.
            settingsOverlay = std::make_unique<SettingsOverlay> (*this);
            settingsOverlay->setBounds (0, 0, parent->getWidth(), parent->getHeight());
            parent->addAndMakeVisible (settingsOverlay.get());
            parent->addAndMakeVisible (settingsPanel.get());
            settingsPanel->toFront (false);
        }
        else
        {
            parent->addAndMakeVisible (settingsPanel.get());
        }
    }
    else
    {
        addAndMakeVisible (settingsPanel.get());
    }
}

void KestrovanMeter::placeSettingsPanel()
{
    if (settingsPanel == nullptr)
        return;

    if (auto* parent = getParentComponent())
    {
        const int x = juce::jmin (parent->getWidth() - 162, getRight() + 4);
        int y = juce::jmin (parent->getHeight() - 162, getY());

        if (y < 3)
            y = 2;

        settingsPanel->setBounds (x, y, 160, 160);
    }
    else
    {
        settingsPanel->setBounds (getWidth() + 4, 0, 160, 160);
    }
}

void KestrovanMeter::closeSettingsPanel()
{
    if (settingsPanel == nullptr)
        return;

    // Taken out of the members first: the click that closes the panel may come from the
    // overlay or from the panel's own button, both deleted here.
    auto overlay = std::move (settingsOverlay);
    auto panel = std::move (settingsPanel);

    if (overlay != nullptr)
        if (auto* p = overlay->getParentComponent())
            p->removeChildComponent (overlay.get());

    if (auto* p = panel->getParentComponent())
        p->removeChildComponent (panel.get());
}
