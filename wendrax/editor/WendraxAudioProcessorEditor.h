#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "shared/help/HelpLooks.h"
#include "shared/help/HelpPanel.h"
#include "shared/help/HelpWindow.h"
#include "shared/help/StaticBackground.h"
#include "shared/widgets/KestrovanKnob.h"
#include "shared/widgets/KestrovanMeter.h"
#include "shared/widgets/OnScreen.h"
#include "wendrax/editor/AnalyserWindow.h"
#include "wendrax/editor/EditorCompanion.h"
#include "wendrax/editor/LinkModel.h"
#include "wendrax/editor/WXButton.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <array>
#include <memory>
#include <vector>

// Wendrax's editor: a tall, narrow window whose controls sit on a 216 x 464 design grid between
// a 30 px header and a 28 px footer, stretched to the window's size.
//
// It follows the processor by polling: a 16 ms timer on the message thread feeds the meters and
// brings every indicator in line with the parameters. While the editor is not on screen (a host
// hides a closed plug-in window and keeps the view) the timer slows to a few ticks a second, and
// the meters and particles catch up the time that passed. Knobs are bound through slider
// attachments; toggle buttons write their parameters and are set back from them by the timer.
// Settings the project keeps (width, language, tooltips, meter hold, active slot, link states)
// live in the processor; when the host loads a state while the editor is open, the editor
// re-reads them.
//
// The class spans several files by concern: the window and its layout and painting, the
// controls, the timer and slots, the texts, and the links between control pairs.
class WendraxAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer
{
public:
    explicit WendraxAudioProcessorEditor (WendraxAudioProcessor&);
    ~WendraxAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void timerCallback() override;

    //==============================================================================
    // Size rules: 300 .. 540 px wide (the limits of the saved width), the height following at
    // the ratio 12 : 29.
    static constexpr int minWidth = WendraxSettings::editorWidth.minimum, maxWidth = WendraxSettings::editorWidth.maximum,
                         minHeight = 725, maxHeight = 1304;
    static constexpr double aspectRatio = 0.41379310344827586;

    // The size an editor opens at for a stored width.
    static juce::Rectangle<int> initialSize (int storedWidth) noexcept;

    // The width of the editor's own proportions within a view of the given size: the view's
    // width, or less when the host made the view wider than its height asks for. What is kept of
    // a size the host imposed without asking; the width of any size the editor takes itself.
    static int widthWithin (int width, int height) noexcept;

    //==============================================================================
    // Value texts of the gain and frequency knobs.
    static juce::String gainToText (double value);
    static double textToGain (const juce::String& text);
    static juce::String freqToText (double value);
    static double textToFreq (const juce::String& text);

    //==============================================================================
    void selectSlot (int index);
    void refreshSlotButtons();
    void setAnalyserShown (bool shouldBeShown);
    void onAnalyserClosed();
    void showHelp();

    void setLanguage (bool spanish);
    void setTooltipsEnabled (bool on);
    void applyMeterSettings (float attackMs, float releaseMs, float rmsWindowMs, float brightness);

    // The grey veil (88333333) over the controls while the plug-in is bypassed; clicks pass through it.
    class BypassOverlay : public juce::Component
    {
    public:
        bool active = false;    // the writer repaints the overlay when it changes

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
    };

private:
    //==============================================================================
    // Window, layout and painting.
    void applyInitialSize();
    void paintStaticLayer (juce::Graphics&) const;

    // A control and its rectangle on the design grid (x, y from the bottom of the header).
    struct PlacedControl
    {
        juce::Component* component;
        const char* name;
        float x, y, width, height;
    };
    std::array<PlacedControl, 35> placedControls();

    void drawKnobPanel (juce::Graphics&, const juce::Component& top, const juce::Component& bottom, float designX) const;
    void paintDividers (juce::Graphics&) const;
    void paintSeparatorAndLowerArea (juce::Graphics&) const;
    void paintChannelLetters (juce::Graphics&) const;
    void paintKnobPanels (juce::Graphics&) const;
    float scaleX() const noexcept;

    // Controls and parameter binding. The knobs in the order of their attachments, each with its
    // parameter (whose row gives range, step, reset value, mapping and value texts) and the
    // options the editor gives it (see the controls' file).
    struct KnobSetup
    {
        KestrovanKnob* knob;
        WendraxParameters::Index parameter;
        int options;
    };
    std::array<KnobSetup, 20> knobSetups();
    void setupKnobs();
    void setupToggleButtons();
    void setupMeters();
    void setupHeaderButtons();
    void rebuildAttachments();
    void applyValueTexts();
    static void styleSlotButton (juce::TextButton&, bool active);
    void writeToggle (WendraxParameters::Index, bool on);
    bool paramIsOn (WendraxParameters::Index) const;
    void connectHoldMirror (KestrovanMeter& own, KestrovanMeter& other);

    // Timer duties.
    void followLoadedState();
    void showAnalyser();
    void refreshOrderButtons();
    void refreshToggleStates();

    // Texts: one row per text of a control, its construction, English and Spanish forms side
    // by side (the texts' file).
    struct TextRow;
    static const std::vector<TextRow>& textRows();
    void applyConstructionTexts();
    void wireHelpPanel();
    void onTooltipsToggled (bool on);
    void onLanguageToggled (bool spanish);

    // Links between control pairs (their own file). The controls of each row: two knobs, or two
    // toggle buttons with their parameters (a knob's parameter is its attachment's).
    struct LinkControls
    {
        LinkRow row;
        KestrovanKnob* knobA = nullptr;
        KestrovanKnob* knobB = nullptr;
        WXButton* buttonA = nullptr;
        WXButton* buttonB = nullptr;
        WendraxParameters::Index parameterA {};
        WendraxParameters::Index parameterB {};

        bool isKnobRow() const noexcept { return knobA != nullptr; }
        KestrovanKnob& knob (LinkSide side) const noexcept { return side == LinkSide::a ? *knobA : *knobB; }
    };
    std::array<LinkControls, LinkModel::rowCount> makeLinkControls();
    const char* parameterIdOf (const KestrovanKnob&);

    void loadLinkStates();
    void wireLinks();
    void wireKnobRow (const LinkControls&);
    void wireButtonRow (const LinkControls&);
    void captureLinkLastValues();
    void refreshLinkLastValues (const LinkControls&);
    void resyncLinkedKnobs();
    bool isStateBeingInstalled() const;
    void pushLinksToProcessor();
    void toggleLink (LinkRow, int state);
    void applyApGroupLink (int state);
    void onPairedKnobChanged (const LinkControls&, LinkSide moved);
    void resetLinkedPartner (const LinkControls&, LinkSide reset);
    void onPairedToggle (const LinkControls&, LinkSide clicked, bool on);
    void toggleApOrder (const LinkControls&, LinkSide clicked);
    void tickLinkFlows (int steps);
    void repaintMovedParticles();
    juce::Rectangle<int> particleArea (const LinkControls&) const;
    void refreshKnobLinkIndicators();
    void refreshButtonLinkColours();
    void refreshGroupLinkButtons();
    void toggleApGroupLink();
    void toggleApGroupInvertedLink();
    void mirrorLinkedToggle (int state, bool on, WXButton& partner, WendraxParameters::Index partnerParameter);
    void paintLinkLayer (juce::Graphics&);
    void drawLinkLine (juce::Graphics&, const LinkControls&, int shownState) const;
    void paintLinkFlows (juce::Graphics&);

    //==============================================================================
    WendraxAudioProcessor& processor;

    KestrovanKnob gainKnobL, panKnobL, delayKnobL, apFreqKnobL, apPhaseKnobL, apQKnobL,
                  gainKnobR, panKnobR, delayKnobR, apFreqKnobR, apPhaseKnobR, apQKnobR;
    WXButton apOrderButtonL, apOrderButtonR, apLinkButton, apInvLinkButton;
    KestrovanKnob widthKnob, asymmetryKnob, rotationKnob, trimOutKnob, midGainKnob, sideGainKnob,
                  monoFreqKnob, monoIntensityKnob;
    KestrovanMeter meterL, meterR;
    WXButton polarityButtonL, polarityButtonR, muteButtonL, muteMidButton, muteSideButton, muteButtonR,
             monoButton, bypassButton, graphicButton;
    juce::TextButton slotButtonA, slotButtonB, slotButtonC, copyToAButton, helpButton;
    HeaderBtnLAF headerLAF;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 20> attachments;
    int separatorY = 0;
    int headerHeight = 0;
    int footerHeight = 0;
    bool isConstructed = false;
    juce::Rectangle<int> logoBounds;
    std::unique_ptr<AnalyserWindow> analyserWindow;
    EditorCompanion analyserCompanion { *this, [this] { showAnalyser(); } };
    HelpPanel helpPanel;
    bool isSpanish = false;
    std::unique_ptr<HelpWindow> helpWindow;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    bool tooltipsOn = false;
    SmallTooltipLAF tooltipLAF;
    LinkModel links;
    const std::array<LinkControls, LinkModel::rowCount> linkControls = makeLinkControls();   // filled once, in the order of the rows
    std::array<juce::Rectangle<int>, LinkModel::rowCount> askedParticleAreas;   // where each row's particles were when last asked to be repainted
    bool particlesAskedOnScreen = true;    // whether the editor was on screen when particles last moved
    BypassOverlay bypassOverlay;
    OnScreenPace pace { *this, *this };   // the editor timer's

    // The processor's state generation last followed: a host state load advances it.
    juce::uint32 followedStateGeneration = 0;

    // Everything painted beneath the controls apart from the link layer depends only on the size.
    StaticBackground staticLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendraxAudioProcessorEditor)
};
