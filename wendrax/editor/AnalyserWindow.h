#pragma once

#include "shared/help/HoverTooltipWindow.h"
#include "shared/help/NoActivateWindow.h"
#include "shared/widgets/OnScreen.h"
#include "shared/widgets/KestrovanKnob.h"
#include "wendrax/editor/AnalyserMath.h"
#include "wendrax/editor/AnalyserMeter.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <functional>
#include <memory>
#include <vector>

// Wendrax's analyser window: a vectorscope of the plug-in's input and output with correlation
// and balance bars of the output, fed every 16 ms from the processor's two rings, and a
// settings column opened with the gear button. While the window is not on screen (closed, or
// hidden with its editor) it measures nothing and its timer slows to a few ticks a second;
// shown again, it takes the newest frames and fades what it showed by the time that passed.
//
// The editor creates it (on the desktop, hidden), shows it (beside the plug-in window when
// isSnappedToPlugin()) while the editor is on screen, hides it, and deletes it before the
// processor goes. The close button only hides the window, then calls onClose.
//
// Every setting lives in the processor too, so the window reopens as it was left and the
// project keeps it: position and size as they change, the rest as the user changes it. When
// the host loads a state while the window is open, the window takes the loaded settings.
class AnalyserWindow : public NoActivateWindow,
                       private juce::Timer
{
public:
    explicit AnalyserWindow (WendraxAudioProcessor&);
    ~AnalyserWindow() override;

    std::function<void()> onClose;   // called after the window hid itself on its close button

    void setLanguage (bool spanish);
    bool isSnappedToPlugin() const noexcept;   // the window's "Snap" setting

    // The title bar's close button: hides the window (it is not deleted), then calls onClose.
    void closeButtonPressed() override;

private:
    class RootComp;
    class MainComp;
    class CfgComp;

    enum ScopeMode { dotsMode = 0, envelopeMode = 1 };

    // The settings the window shares with the processor, as last written or read.
    struct SharedSettings
    {
        int scopeMode;
        float zoom, releaseScope, releaseCorr, releasePan;
        bool settingsOpen;
        float dotDensity, inputBright, outputBright;
    };

    // One knob of the settings column and the setting behind it, in the column's order.
    struct KnobSetting;
    static const std::vector<KnobSetting>& knobSettings();

    // The gear button's look: a face that has the gear glyph.
    struct GearLAF : juce::LookAndFeel_V4
    {
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

    //==============================================================================
    // Window (AnalyserWindow.cpp).
    void resized() override;
    void moved() override;
    void paint (juce::Graphics&) override;
    juce::BorderSize<int> getBorderThickness() override;

    void buildContent();
    void updateSizeLimits();
    void toggleSettings();
    void restoreSavedBounds (juce::Rectangle<int> saved);
    void paintTitleBar (juce::Graphics&);

    // Settings column (AnalyserSettings.cpp).
    void buildSettings();
    void applyTexts();
    void layoutColumn();
    void setupKnob (KestrovanKnob&, const KnobSetting&);
    void knobsFromMembers();
    void refreshModeButtons();
    void applyModeToReleaseKnob();
    void refreshWindowButtons();
    void refreshGearButton();
    void setScopeMode (int mode);
    void updateCoefficients();
    void readSettingsFromProcessor();
    void followStateLoad();

    // The tick (AnalyserTick.cpp).
    void timerCallback() override;
    void writeSettingsToProcessor();
    SharedSettings currentSettings() const noexcept;

    // Display (MainComp; AnalyserTick.cpp hands it the window's state).
    void paintDisplay (juce::Graphics&, int width, int height);

    //==============================================================================
    WendraxAudioProcessor& processor;

    // The settings as the window uses them: read from the processor at construction and
    // whenever the host loads a state.
    int scopeMode = WendraxSettings::analyserScopeMode.defaultValue;
    float zoom = (float) WendraxSettings::analyserZoom.defaultValue;
    float dotDensity = (float) WendraxSettings::analyserDotDensity.defaultValue;
    float inputBright = (float) WendraxSettings::analyserInputBright.defaultValue;
    float outputBright = (float) WendraxSettings::analyserOutputBright.defaultValue;
    float releaseScope = (float) WendraxSettings::analyserRelScope.defaultValue;
    float releaseCorr = (float) WendraxSettings::analyserRelCorr.defaultValue;
    float releasePan = (float) WendraxSettings::analyserRelPan.defaultValue;
    float triangleAlpha = (float) WendraxSettings::analyserTriangleAlpha.defaultValue;
    float scopeCoeff = 0.0f, corrCoeff = 0.0f, panCoeff = 0.0f;
    bool isSpanish = false;
    bool snapToPlugin = WendraxSettings::analyserSnapToPlugin.defaultValue;
    bool alwaysOnTop = WendraxSettings::analyserAlwaysOnTop.defaultValue;
    bool settingsOpen = false;

    AnalyserMeter meter;
    OnScreenPace pace { *this, *this };   // the window timer's
    int stepsNotMeasured = 0;             // 16 ms steps that passed while the window was not on screen

    juce::uint32 stateGeneration = 0;   // the processor's, when the settings were last read
    SharedSettings written {};          // what the processor holds from this window

    // A parameter the image triangle shows: its raw value, or its default when that is not finite.
    struct ImageParameter
    {
        ImageParameter (juce::AudioProcessorValueTreeState&, const char* id);
        float current() const noexcept;

        std::atomic<float>* raw = nullptr;
        float fallback = 0.0f;
    };

    ImageParameter widthParameter, asymmetryParameter, rotationParameter;

    std::unique_ptr<juce::Component> mainComp;   // a MainComp
    std::unique_ptr<juce::Component> cfgComp;    // a CfgComp

    GearLAF gearLAF;
    juce::TextButton settingsButton;
    KestrovanKnob zoomKnob, releaseKnob, relCorrKnob, relPanKnob, triangleKnob, densityKnob, inBrightKnob, outBrightKnob;
    juce::TextButton dotsButton, envelopeButton, snapButton, onTopButton;
    std::unique_ptr<HoverTooltipWindow> tooltipWindow;   // while the window is on screen
    juce::OwnedArray<juce::Label> settingsLabels;

    // The column's children with their design bounds (190 x 400) and label font heights.
    struct ColumnItem
    {
        juce::Component* component;
        juce::Rectangle<int> design;
        float fontHeight;   // labels only, else 0
    };
    std::vector<ColumnItem> columnItems;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyserWindow)
};
