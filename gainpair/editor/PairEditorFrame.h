#pragma once

#include "gainpair/editor/FlowDots.h"
#include "gainpair/editor/LinkIdBox.h"
#include "gainpair/editor/PairLayout.h"
#include "gainpair/editor/PairTexts.h"
#include "gainpair/editor/SmallComboLAF.h"
#include "gainpair/settings/PairEditorSettings.h"
#include "shared/help/HelpLooks.h"
#include "shared/help/HelpPanel.h"
#include "shared/help/HelpWindow.h"
#include "shared/help/StaticBackground.h"
#include "shared/widgets/KestrovanKnob.h"
#include "shared/widgets/KestrovanMeter.h"
#include "shared/widgets/OnScreen.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// What the frame reads and writes of its editor's processor: the parameter tree ("linkID" and
// "bypass") and the settings the editors own and the processor keeps.
struct PairEditorSources
{
    juce::AudioProcessorValueTreeState& parameters;
    PairEditorSettings& settings;
};

/*  The frame both editors of the gain pair are built on: a square window of 300 to 700 pixels
    laid out at s = width / 300 with an optional UI scale on top; the painted chrome, bypass LED
    and soft panels; the Link ID label and box, the help button and the header zones; the
    read-out grid, the status band, the bypass button and the meter; help, language and
    tooltips; and the flow dots. Message thread only.

    What an editor built on it provides:
    - its PairPlugin and PairEditorSources to the constructor;
    - in its own constructor, the frame's construction steps in its order, with its own steps
      between them: addLinkIdControls, addReadOuts, addStatusLabel, addBypassButton, addMeter,
      then addHelpAndLanguage, applySavedUiScale and, last, finishConstruction. It registers its
      knobs with setKnobs before the first of those steps that lays out or sets texts
      (addHelpAndLanguage);
    - bypassLedColour (the LED's colour now) and, optionally, languageChanged (its own texts);
    - timerCallback (the frame starts the 16 ms timer), calling the shared duties in its order:
      beginTick first, then feedMeter, showReadOuts, checkUiScaleDrift, runOutFlow /
      runInFlow / dropInFlow, and last repaintChanges (with what it paints itself that changed);
    - resized and paint overrides that call the frame's first, then place or paint its own parts.

    What it gets: the frame's controls below (protected), layout() with the frame's bounds, the
    parameter helpers and the settings. The frame's destructor does the whole teardown (timer,
    help window, tooltip window, callbacks, looks); an editor only drops what it added itself. */
class PairEditorFrame : public juce::AudioProcessorEditor,
                        protected juce::Timer
{
public:
    ~PairEditorFrame() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // The host's display scale: the UI scale applies on top of it.
    void setScaleFactor (float hostScale) override;

    // Zooms the whole editor by `scale` (within the saved setting's range) and brings its own
    // size back to 300 x 300.
    void setUiScale (float scale);

    //==============================================================================
    // Help, language and tooltips.
    void showHelp();        // the "?" button: shows the help window beside the editor, or hides it
    void openWebPage();     // the logo: the plug-in's product page in the default browser
    void setTooltipsEnabled (bool on);
    void setLanguage (bool spanish);

    // The meter's settings panel changed: the meter takes the values (they are not saved).
    void applyMeterSettings (float attackMs, float releaseMs, float rmsWindowMs, float brightness);

protected:
    PairEditorFrame (PairPlugin, PairEditorSources);

    //==============================================================================
    // Construction steps, called by the editor's constructor in its own order.
    void setKnobs (KestrovanKnob& mainKnob, KestrovanKnob& adjustableKnob);
    void addLinkIdControls();      // "Link ID" label and box, attached to "linkID"
    void addBypassButton();        // the invisible bypass button, attached to "bypass"
    void addStatusLabel();
    void addReadOuts();            // the two captions and the two values
    void addMeter();               // callbacks and the saved hold mode
    void addHelpAndLanguage();     // help button, zones, help panel, saved tooltips and language
    void applySavedUiScale();
    // Starts the editor at its saved width and the 16 ms timer. The flow dots start from these
    // values (rounded to 0.1 dB), so opening an editor queues none.
    void finishConstruction (double outFlowStartDb, double inFlowStartDb);

    //==============================================================================
    // What the editor tells the frame.
    virtual juce::Colour bypassLedColour() = 0;
    virtual void languageChanged (bool spanish);   // after the common texts; nothing by default

    //==============================================================================
    // Shared timer duties. While the editor is not on screen (a host hides a closed plug-in
    // window and keeps the view) the timer slows to a few ticks a second; each tick then stands
    // for the 16 ms steps since the last one, which the flow dots and the meter catch up.
    void beginTick();   // the tick's pace, then a state loaded since the last tick: its settings are shown
    void feedMeter (float peakDb, float rmsDb);   // the processor's levels now, in dB
    void showReadOuts (float gainDb, float compensationDb);   // a value that is not finite keeps the old text
    void checkUiScaleDrift();
    void runOutFlow (double watchedDb);   // queue and tick the out-flow dots
    void runInFlow (double watchedDb);    // queue and tick the in-flow dots
    void dropInFlow();                    // no in-flow now: its dots go, the next value queues five

    // The tick's last duty: repaints what of the frame's own painting changed since it was last
    // asked for (the bypass LED's colour, the flow dots in flight), nothing while the editor is
    // not on screen. Labels, knobs and the meter repaint their own changes.
    void repaintChanges();
    //==============================================================================
    // Parameters as the editors read them: the raw value, 0 when the tree lacks the parameter.
    float rawParameter (const juce::String& id) const noexcept;
    bool isBypassOn() const noexcept;

    // A text in the language the editor shows.
    const char* text (PairText) const noexcept;

    const PairLayout::Frame& layout() const noexcept { return frameLayout; }
    float layoutScale() const noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState& parameters;
    PairEditorSettings& settings;
    const PairPlugin plugin;

private:
    juce::SharedResourcePointer<SmallComboLAF> smallComboLAF;
    const std::atomic<float>* const bypassValue = parameters.getRawParameterValue ("bypass");   // read every tick

protected:
    juce::Label linkIdLabel;
    juce::Label gainCaptionLabel, gainValueLabel, compensationCaptionLabel, compensationValueLabel;
    juce::Label bypassStatusLabel;
    LinkIdBox linkIdBox;
    juce::ShapeButton bypassButton { "Bypass", juce::Colours::transparentBlack,
                                     juce::Colours::transparentBlack, juce::Colours::transparentBlack };
    KestrovanMeter meter;

private:
    std::unique_ptr<juce::ComboBoxParameterAttachment> linkIdAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment;

    HeaderBtnLAF headerLAF;

protected:
    juce::TextButton helpButton { PairTexts::text (PairText::helpButton, false) };
    juce::TextButton logoZone, titleZone, linkZone, scaleZone;

private:
    HelpPanel helpPanel;
    std::unique_ptr<HelpWindow> helpWindow;
    SmallTooltipLAF tooltipLAF;
    bool tooltipsEnabled = false;
    bool constructionDone = false;
    unsigned int followedLoadGeneration = 0;   // the settings' load generation the editor shows
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    OnScreenPace pace { *this, *this };   // the editor timer's
    int tickSteps = 1;                    // the 16 ms steps the current tick stands for

    FlowDots outFlow;
    double outFlowLast = 0.0;
    FlowDots inFlow;
    float inFlowLast = 0.0f;

    // What repaintChanges last asked to be repainted: the LED's colour and where the dots were,
    // and whether the editor was on screen when it last saw a change.
    juce::Colour askedLedColour;
    juce::Rectangle<int> askedOutFlowArea, askedInFlowArea;
    bool askedOnScreen = true;

    KestrovanKnob* mainKnob = nullptr;
    KestrovanKnob* adjustableKnob = nullptr;
    PairLayout::Frame frameLayout;
    float hostScale = 1.0f;

    void followLoadedState();   // a state loaded since the last tick: its settings are shown
    void showTooltipWindow (bool show);
    void styleHeaderButton();
    void setUpHeaderZone (juce::TextButton&);
    void showUiScaleMenu();
    void applyScale (float uiScale);
    float currentUiScale() const noexcept;

    // The chrome and the soft panels depend only on the size: painted once per size and display
    // scale, then copied by each paint.
    StaticBackground background;

    void paintChrome (juce::Graphics&);
    void paintBypassLed (juce::Graphics&);
    void paintSoftPanels (juce::Graphics&);
    void paintFlow (juce::Graphics&, const FlowDots&, bool inward);
    juce::Line<float> flowPath (bool inward) const;
    juce::Rectangle<int> flowArea (const FlowDots&, bool inward) const;
    juce::Rectangle<int> ledArea() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PairEditorFrame)
};

// The bypass icon in a 24 x 24 box: a ring open at the top and a stroke down into the gap.
juce::Path makeBypassIconPath();
