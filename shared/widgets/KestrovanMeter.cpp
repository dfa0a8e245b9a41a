#include "shared/widgets/KestrovanMeter.h"
#include "shared/widgets/MeterSettingsPanel.h"
#include "shared/widgets/KitColours.h"
#include "shared/widgets/KitFonts.h"
#include "shared/widgets/OnScreen.h"

#include <algorithm>
#include <cmath>

namespace
{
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
KestrovanMeter::KestrovanMeter()
    : clock ([] { return juce::Time::getMillisecondCounterHiRes(); }),
      pace (*this, *this, [this] { return now(); })
{
    setOpaque (false);
    pace.start();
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

double KestrovanMeter::now() const
{
    return clock();
}

//==============================================================================
// The meter repaints on its timer, not on every push: only the parts that moved, and nothing
// while it is not on screen.
void KestrovanMeter::pushLevels (float peakDb, float rmsDb)
{
    if (pace.isSlowed())
    {
        catchUpFed (peakDb, rmsDb);
        return;
    }

    levels.push (peakDb, rmsDb, now());

    // The first push restarts the timer from the feeding editor's tick: the two then fall in the
    // same pass of the framework's timer thread, one wake-up of the host's loop for both.
    if (! timerFollowsFeed)
    {
        timerFollowsFeed = true;
        pace.start();
    }
}

// Not on screen, the editor's pushes take the place of the meter's own ticks: each catches up
// the ticks since the last one, fed this level as they would have been, and the meter's timer
// rests in between. The push that finds the meter back on screen restarts the timer from the
// feeding tick. A meter nobody feeds keeps its own slowed ticks.
void KestrovanMeter::catchUpFed (float peakDb, float rmsDb)
{
    const int steps = pace.tick();
    if (pace.isSlowed())
        stopTimer();

    // A hidden meter's ticks leave it where it is; pushes still reach it.
    if (isVisible())
        levels.catchUp (peakDb, rmsDb, steps, now());
    else
        levels.push (peakDb, rmsDb, now());

    showChanges();
}

void KestrovanMeter::timerCallback()
{
    const int steps = pace.tick();

    if (! isVisible())
        return;

    levels.catchUp (steps, now());
    showChanges();
}

void KestrovanMeter::showChanges()
{
    if (! layoutValid)
        computeLayout();

    if (! layoutValid)
    {
        askedOnScreen = false;
        if (isOnScreen (*this))
            repaint();
        return;
    }

    const auto parts = movingParts();
    if (parts == askedParts)
        return;

    // Back on screen after a change that was not shown, the whole meter is repainted once.
    const bool shownBefore = askedOnScreen;
    if (onScreenForChanges (*this, askedOnScreen))
    {
        if (shownBefore)
            repaintChangedParts (askedParts, parts);

        askedParts = parts;
    }
}

bool KestrovanMeter::MovingParts::operator== (const MovingParts& o) const noexcept
{
    return rmsLimit == o.rmsLimit && rmsLowLimit == o.rmsLowLimit && peakLimit == o.peakLimit
        && peakLowLimit == o.peakLowLimit && rmsClip == o.rmsClip && peakClip == o.peakClip
        && holdShown == o.holdShown && holdY == o.holdY && holdColour == o.holdColour
        && readoutDb == o.readoutDb && readoutText == o.readoutText && readoutOutline == o.readoutOutline;
}

KestrovanMeter::MovingParts KestrovanMeter::movingParts() const
{
    const auto led = ledColumn();
    MovingParts p;
    p.rmsLimit = led.columnLimit (levels.getRmsDb());
    p.rmsLowLimit = led.lowZoneLimit (levels.getRmsDb());
    p.peakLimit = led.columnLimit (levels.getPeakDb());
    p.peakLowLimit = led.lowZoneLimit (levels.getPeakDb());
    p.rmsClip = levels.getRmsDb() > 0.0f;
    p.peakClip = levels.getPeakDb() > 0.0f;
    p.holdShown = levels.showsHoldLine();
    p.holdY = p.holdShown ? dbToY (levels.getHoldDb()) : 0.0f;
    p.holdColour = p.holdShown ? holdLineColour() : juce::Colour();
    p.readoutDb = levels.getHoldDb();
    p.readoutText = levels.readoutTextColour();
    p.readoutOutline = levels.readoutOutlineColour();
    return p;
}

// Each part's area, old and new: the bar's rows between the levels' old and new limits, wide
// enough for the glow of a lit row (a row at y paints from y - 1 to y + 2), the clip strips, the
// hold line with its halo, the read-out. The areas reach a pixel past the bar on both sides: a
// repainted area whose edge ran along the edge of the bar's outline would draw that edge's
// pixels a shade different from a full paint.
void KestrovanMeter::repaintChangedParts (const MovingParts& was, const MovingParts& now)
{
    const auto bar = layout.barArea.getSmallestIntegerContainer().expanded (1, 0);
    const auto led = ledColumn();
    const auto repaintRows = [&] (std::initializer_list<int> limits)
    {
        const int from = std::min (limits), to = std::max (limits);
        repaint (bar.getX(), from - 2, bar.getWidth(), to - from + 6);
    };

    if (now.rmsLimit != was.rmsLimit || now.peakLimit != was.peakLimit)
        repaintRows ({ was.rmsLimit, now.rmsLimit, was.peakLimit, now.peakLimit });

    if (now.rmsLowLimit != was.rmsLowLimit || now.peakLowLimit != was.peakLowLimit)
        repaintRows ({ was.rmsLowLimit, now.rmsLowLimit, was.peakLowLimit, now.peakLowLimit });

    if (now.rmsClip != was.rmsClip || now.peakClip != was.peakClip)
        repaint (bar.getX(), led.y, bar.getWidth(), 6);

    if (now.holdShown != was.holdShown || now.holdY != was.holdY || now.holdColour != was.holdColour)
        for (const auto* p : { &was, &now })
            if (p->holdShown)
                repaint (bar.getX(), (int) std::floor (p->holdY) - 3, bar.getWidth(), 7);

    // The text is made only when the held level moved.
    if (now.readoutText != was.readoutText || now.readoutOutline != was.readoutOutline
        || (now.readoutDb != was.readoutDb
            && MeterLevels::readoutTextFor (now.readoutDb) != MeterLevels::readoutTextFor (was.readoutDb)))
        repaint (layout.readoutArea.getSmallestIntegerContainer().expanded (1));
}

//==============================================================================
void KestrovanMeter::setHoldMode (bool on)
{
    levels.setHoldMode (on);
    repaint();
}

void KestrovanMeter::notifySettings()
{
    if (onSettingsChanged != nullptr)
        onSettingsChanged (levels.getAttackMs(), levels.getReleaseMs(), levels.getRmsWindowMs(), brightness);
}

void KestrovanMeter::setAttackMs (float ms)
{
    levels.setAttackMs (ms);
    notifySettings();
}

void KestrovanMeter::setReleaseMs (float ms)
{
    levels.setReleaseMs (ms);
    notifySettings();
}

void KestrovanMeter::setRmsWindowMs (float ms)
{
    levels.setRmsWindowMs (ms);
    notifySettings();
}

void KestrovanMeter::setBrightness (float percent)
{
    brightness = percent;
    repaint();
    notifySettings();
}

void KestrovanMeter::applySettings (float attackMs, float releaseMs, float rmsWindowMs, float newBrightness)
{
    levels.setTimes (attackMs, releaseMs, rmsWindowMs);
    brightness = juce::jlimit (1.0f, 100.0f, newBrightness);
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
    if (const auto l = MeterGeometry::forSize (getWidth(), getHeight(), scalePosition))
    {
        layout = *l;
        layoutValid = true;
    }
}

float KestrovanMeter::dbToY (float db) const noexcept
{
    return layoutValid ? layout.dbToY (db) : layout.barArea.getCentreY();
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
        g.reduceClipRegion (layout.barArea.toNearestInt());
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
    g.drawText (caption, layout.captionArea, juce::Justification::centred, false);
}

void KestrovanMeter::paintBar (juce::Graphics& g) const
{
    g.setColour (KitColours::meterBackground);
    g.fillRoundedRectangle (layout.barArea, 3.0f);
    g.setColour (KitColours::outline);
    g.drawRoundedRectangle (insetHalf (layout.barArea), 3.0f, 1.0f);
}

//==============================================================================
KestrovanMeter::LedColumn KestrovanMeter::ledColumn() const noexcept
{
    LedColumn led;
    led.x = (int) layout.ledArea.getX();
    led.y = (int) layout.ledArea.getY();
    led.width = (int) layout.ledArea.getWidth();
    led.height = (int) layout.ledArea.getHeight();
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
    const auto rmsDb = levels.getRmsDb();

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

    if (! isPairKit)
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

    peak.limit = led.columnLimit (levels.getPeakDb());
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

    led.forLowZoneRows (led.lowZoneLimit (levels.getPeakDb()), [&] (int y)
    {
        if (peak.glow)
            paintGlow (g, peak, y, KitColours::ledGreen);

        g.setColour (KitColours::ledGreen.withAlpha (peak.brightness));
        g.fillRect (peak.x, y, peak.width, 2);
    });

    if (levels.getPeakDb() > 0.0f)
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
juce::Colour KestrovanMeter::holdLineColour() const noexcept
{
    const auto a = levels.getHoldAlpha();
    return levels.isHoldMode() ? KitColours::accent.withMultipliedAlpha (a)
                               : KitColours::holdLine.withAlpha (0.85f * a);
}

void KestrovanMeter::paintHoldLine (juce::Graphics& g) const
{
    if (! levels.showsHoldLine())
        return;

    const auto y = dbToY (levels.getHoldDb());
    const auto a = levels.getHoldAlpha();
    const auto colour = holdLineColour();
    g.setColour (colour);
    g.fillRect (layout.barArea.getX() + 1.0f, y - 1.0f, layout.barArea.getWidth() - 2.0f, 2.0f);
    g.setColour (colour.withAlpha (0.25f * a));
    g.fillRect (layout.barArea.getX() + 1.0f, y - 2.0f, layout.barArea.getWidth() - 2.0f, 4.0f);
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
            g.fillRect (layout.barArea.getRight() + 1.0f, ty, 3.0f, 0.8f);
        else
            g.fillRect (layout.scaleArea.getRight() - 3.0f, ty, 3.0f, 0.8f);

        g.setColour (KitColours::scaleText);
        if (scalePosition == 1)
            g.drawText (text, juce::Rectangle<float> (layout.barArea.getRight() + 4.0f, ty - 5.0f, layout.scaleArea.getWidth() - 4.0f, 10.0f),
                        juce::Justification::centredLeft, false);
        else
            g.drawText (text, juce::Rectangle<float> (layout.scaleArea.getX(), ty - 5.0f, layout.scaleArea.getWidth() - 4.0f, 10.0f),
                        juce::Justification::centredRight, false);
    }
}

void KestrovanMeter::paintReadout (juce::Graphics& g) const
{
    g.setColour (KitColours::meterBackground);
    g.fillRoundedRectangle (layout.readoutArea, 3.0f);
    g.setColour (levels.readoutOutlineColour());
    g.drawRoundedRectangle (insetHalf (layout.readoutArea), 3.0f, 1.0f);

    g.setFont (KitFonts::defaultFont (9.5f));
    g.setColour (levels.readoutTextColour());
    g.drawText (MeterLevels::readoutTextFor (levels.getHoldDb()), layout.readoutArea, juce::Justification::centred, false);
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
        levels.toggleHoldMode (now());

        if (onHoldChanged != nullptr)
            onHoldChanged (levels.isHoldMode());

        repaint();
        return;
    }

    // Left and top edges inclusive, right and bottom exclusive.
    const auto pos = e.position;

    if (pos.x >= layout.readoutArea.getX() && pos.x < layout.readoutArea.getRight()
        && pos.y >= layout.readoutArea.getY() && pos.y < layout.readoutArea.getBottom())
    {
        levels.clearHold();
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
        if (! isPairKit)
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
