#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shared/widgets/KitVariant.h"
#include "shared/widgets/MeterGeometry.h"
#include "shared/widgets/MeterLevels.h"
#include "shared/widgets/OnScreen.h"

#include <functional>
#include <memory>

// The vertical LED level meter of every editor. The editor's 16 ms timer feeds it peak and RMS
// levels in dB; the meter smooths them, keeps a peak hold with a timed release and fade, and
// draws a segmented bar with a hold line, an optional dB scale and a read-out of the hold value.
// Shift+click toggles the hold mode, a click on the read-out clears the hold and alt+right-click
// opens a small settings panel.
class KestrovanMeter : public juce::Component,
                       private juce::Timer,
                       public juce::TooltipClient
{
public:
    KestrovanMeter();
    ~KestrovanMeter() override;

    //==============================================================================
    std::function<void (float attackMs, float releaseMs, float rmsWindowMs, float brightness)> onSettingsChanged;
    std::function<void (bool holdMode)> onHoldChanged;

    //==============================================================================
    // One peak and one RMS level in dB, once per editor tick.
    void pushLevels (float peakDb, float rmsDb);

    // Sets the hold mode without calling onHoldChanged (restoring or mirroring a mode).
    void setHoldMode (bool on);
    bool isHoldMode() const noexcept                { return levels.isHoldMode(); }

    // One setting each, reported with all four through onSettingsChanged.
    void setAttackMs (float ms);
    void setReleaseMs (float ms);
    void setRmsWindowMs (float ms);
    void setBrightness (float percent);

    // All four at once, without a report (one meter's settings copied to the others).
    void applySettings (float attackMs, float releaseMs, float rmsWindowMs, float brightness);

    void setScalePosition (int position);           // 0 left, 1 right, 2 none
    void setLabel (const juce::String& text);
    void setTooltip (const juce::String& text);
    juce::String getTooltip() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class SettingsPanel;
    class SettingsOverlay;
    class ResetSlider;
    class SettingsKnobLAF;

    // Milliseconds of a monotonic clock, read by the hold timing.
    using Clock = std::function<double()>;

    // The LED column in whole pixels: its rectangle and the rows its segments stand on.
    struct LedColumn
    {
        int x = 0, y = 0, width = 0, height = 0;
        int colH = 0, top = 0, bottom = 0;

        // Segments are 2 px high every 3 px: the column from bottom - 2 up to a limit, and the
        // compressed low zone (-98 to -48 dB) below it from bottom + 7.
        template <typename Fn> void forColumnRows (int limit, Fn&& fn) const   { for (int r = bottom - 2; r >= limit; r -= 3) fn (r); }
        template <typename Fn> void forLowZoneRows (int limit, Fn&& fn) const  { for (int r = bottom + 7; r >= limit; r -= 3) fn (r); }

        int columnLimit (float db) const noexcept;    // the highest row a level lights in the column
        int lowZoneLimit (float db) const noexcept;   // the same in the low zone
    };

    // The peak column inset into the RMS column, and how it glows.
    struct PeakColumn
    {
        int x = 0, width = 0, limit = 0, spread = 0;
        float brightness = 0.0f, glowStrength = 0.0f;
        bool glow = false;
    };

    // What the moving parts look like now: the rows the two levels light in the column and in
    // the low zone, the clip strips, the hold line and the read-out. Everything else on the
    // meter changes only with its size, caption or settings, and those repaint it whole.
    struct MovingParts
    {
        int rmsLimit = 0, rmsLowLimit = 0, peakLimit = 0, peakLowLimit = 0;
        bool rmsClip = false, peakClip = false;
        bool holdShown = false;
        float holdY = 0.0f;
        juce::Colour holdColour;
        float readoutDb = MeterLevels::floorDb;
        juce::Colour readoutText, readoutOutline;

        bool operator== (const MovingParts&) const noexcept;
    };

    // Tests drive the timer and the clock by hand.
    friend struct MeterTestAccess;

    void timerCallback() override;
    void catchUpFed (float peakDb, float rmsDb);
    void showChanges();
    MovingParts movingParts() const;
    void repaintChangedParts (const MovingParts& was, const MovingParts& now);
    double now() const;

    void toggleSettingsPanel();
    void closeSettingsPanel();
    void placeSettingsPanel();
    void notifySettings();

    void computeLayout();
    float dbToY (float db) const noexcept;
    LedColumn ledColumn() const noexcept;
    PeakColumn peakColumn (const LedColumn&) const noexcept;

    // The painting steps, in the order paint() takes them.
    void paintCaption (juce::Graphics&) const;
    void paintBar (juce::Graphics&) const;
    void paintLedColumn (juce::Graphics&) const;
    void paintLedBackground (juce::Graphics&, const LedColumn&) const;
    void paintUnlitSegments (juce::Graphics&, const LedColumn&) const;
    void paintRmsColumn (juce::Graphics&, const LedColumn&) const;
    void paintPeakColumn (juce::Graphics&, const LedColumn&) const;
    void paintGlow (juce::Graphics&, const PeakColumn&, int y, juce::Colour) const;
    juce::Colour holdLineColour() const noexcept;
    void paintHoldLine (juce::Graphics&) const;
    void paintScale (juce::Graphics&) const;
    void paintReadout (juce::Graphics&) const;

    //==============================================================================
    Clock clock;
    OnScreenPace pace;   // by the clock above

    std::unique_ptr<SettingsOverlay> settingsOverlay;   // Wendrax build only

    int scalePosition = 2;
    juce::String caption;
    bool layoutValid = false;
    MeterGeometry layout;

    MeterLevels levels;
    MovingParts askedParts;       // as last asked to be repainted; the next tick repaints what differs
    bool askedOnScreen = false;   // whether the meter was on screen when a change was last seen
    bool timerFollowsFeed = false;
    float brightness = 84.0f;

    std::unique_ptr<SettingsPanel> settingsPanel;
    juce::String tooltip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrovanMeter)
};
