#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shared/widgets/KitVariant.h"

#include <functional>
#include <memory>

// The vertical LED level meter of every editor. The editor's 16 ms timer feeds it peak and RMS
// levels in dB; the meter smooths them, keeps a peak hold with a timed release and fade, and
// draws a segmented bar with a hold line, an optional dB scale and a read-out of the hold value.
// Shift+click toggles the hold mode, a click on the read-out clears the hold and alt+right-click
// opens a small settings panel.
class KestrovanMeter : public juce::Component,
                       public juce::Timer,
                       public juce::TooltipClient
{
public:
    class SettingsPanel;
    class SettingsOverlay;
    class ResetSlider;
    class SettingsKnobLAF;

    // Milliseconds of a monotonic clock; used for the hold timeout.
    using Clock = std::function<double()>;

    explicit KestrovanMeter (KitVariant variant = defaultKitVariant());
    ~KestrovanMeter() override;

    //==============================================================================
    std::function<void (float attackMs, float releaseMs, float rmsWindowMs, float brightness)> onSettingsChanged;
    std::function<void (bool holdMode)> onHoldChanged;

    //==============================================================================
    // One peak and one RMS level in dB, once per editor tick.
    void pushLevels (float peakDb, float rmsDb);

    // Sets the hold mode without calling onHoldChanged (restoring or mirroring a mode).
    void setHoldMode (bool on);
    bool isHoldMode() const noexcept                { return holdMode; }

    void setAttackMs (float ms);
    void setReleaseMs (float ms);
    void setRmsWindowMs (float ms);
    void setBrightness (float percent);
    void applySettings (float attackMs, float releaseMs, float rmsWindowMs, float brightness);

    float getAttackMs() const noexcept              { return attackMs; }
    float getReleaseMs() const noexcept             { return releaseMs; }
    float getRmsWindowMs() const noexcept           { return rmsWindowMs; }
    float getBrightness() const noexcept            { return brightness; }

    void setScalePosition (int position);           // 0 left, 1 right, 2 none
    int getScalePosition() const noexcept           { return scalePosition; }
    void setLabel (const juce::String& text);
    const juce::String& getLabel() const noexcept   { return caption; }
    void setTooltip (const juce::String& text);
    juce::String getTooltip() override;

    // One-pole smoothing coefficient of a time constant for 60 updates per second.
    static float coefficientForMs (float ms) noexcept;

    // The read-out text of a hold level ("-inf", "-7.8", "+0.0").
    static juce::String readoutTextFor (float holdDb);

    //==============================================================================
    // Build variant (peak-column inset, click-away overlay behind the settings panel).
    void setKitVariant (KitVariant v) noexcept      { variant = v; }
    KitVariant getKitVariant() const noexcept       { return variant; }

    // Replaces the millisecond clock read by the hold timing (tests drive it by hand).
    void setClock (Clock newClock);

    //==============================================================================
    // Settings panel.
    void toggleSettingsPanel();
    void closeSettingsPanel();
    SettingsPanel* getSettingsPanel() const noexcept      { return settingsPanel.get(); }
    SettingsOverlay* getSettingsOverlay() const noexcept  { return settingsOverlay.get(); }

    //==============================================================================
    // Observed state.
    float getPeakDb() const noexcept                { return peakDb; }
    float getRmsDb() const noexcept                 { return rmsDb; }
    float getHoldDb() const noexcept                { return holdDb; }
    float getHoldAlpha() const noexcept             { return holdAlpha; }
    bool isHoldReleased() const noexcept            { return holdReleased; }
    float getAttackCoeff() const noexcept           { return attackCoeff; }
    float getReleaseCoeff() const noexcept          { return releaseCoeff; }
    float getRmsRiseCoeff() const noexcept          { return rmsRiseCoeff; }
    float getRmsFallCoeff() const noexcept          { return rmsFallCoeff; }

    // Layout (valid after the first paint with a usable size).
    bool isLayoutValid() const noexcept                           { return layoutValid; }
    juce::Rectangle<float> getBarArea() const noexcept            { return barArea; }
    juce::Rectangle<float> getReadoutArea() const noexcept        { return readoutArea; }
    juce::Rectangle<float> getScaleArea() const noexcept          { return scaleArea; }
    juce::Rectangle<float> getCaptionArea() const noexcept        { return captionArea; }
    juce::Rectangle<float> getLedArea() const noexcept            { return ledArea; }
    float dbToY (float db) const noexcept;

    juce::Colour getReadoutTextColour() const noexcept;
    juce::Colour getReadoutOutlineColour() const noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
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
    void paintHoldLine (juce::Graphics&) const;
    void paintScale (juce::Graphics&) const;
    void paintReadout (juce::Graphics&) const;

    void computeLayout();
    void placeSettingsPanel();
    void notifySettings();
    double now() const;

    KitVariant variant;
    Clock clock;

    std::unique_ptr<SettingsOverlay> settingsOverlay;

    int scalePosition = 2;
    juce::String caption;
    bool layoutValid = false;
    juce::Rectangle<float> barArea, readoutArea, scaleArea, captionArea, ledArea;

    float peakDb = -99.0f, rmsDb = -99.0f, holdDb = -99.0f;
    double holdTime = 0.0;
    float holdAlpha = 0.0f;
    bool holdReleased = false, holdMode = false, hasNewData = false, needsRepaint = false;

    float attackMs = 1.0f, releaseMs = 200.0f, rmsWindowMs = 300.0f, brightness = 84.0f;
    float attackCoeff, releaseCoeff, rmsRiseCoeff, rmsFallCoeff;

    std::unique_ptr<SettingsPanel> settingsPanel;
    juce::String tooltip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrovanMeter)
};
