#pragma once

#include "shared/widgets/KestrovanMeter.h"

// A rotary slider that returns to its default value on ctrl+double-click.
class KestrovanMeter::ResetSlider : public juce::Slider
{
public:
    ResetSlider() = default;

    void mouseDoubleClick (const juce::MouseEvent&) override;

    double defaultValue = 0.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetSlider)
};

// The small knob look of the settings panel.
class KestrovanMeter::SettingsKnobLAF : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
};

// "Meter Settings": four knobs for attack, release, RMS window and brightness, and a close button.
class KestrovanMeter::SettingsPanel : public juce::Component
{
public:
    explicit SettingsPanel (KestrovanMeter& owner);
    ~SettingsPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void configureKnob (ResetSlider& knob, juce::Label& label, const juce::String& text,
                        double minimum, double maximum, double value, double defaultValue,
                        const juce::String& suffix);

    KestrovanMeter& ownerMeter;
    SettingsKnobLAF knobLAF;
    ResetSlider attackKnob, releaseKnob, rmsWindowKnob, brightnessKnob;
    juce::Label attackLabel, releaseLabel, rmsWindowLabel, brightnessLabel;
    juce::TextButton closeButton { "x" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};

// A transparent cover over the editor behind an open settings panel: a click on it closes the
// panel and reaches nothing else.
class KestrovanMeter::SettingsOverlay : public juce::Component
{
public:
    explicit SettingsOverlay (KestrovanMeter& owner) : ownerMeter (owner) {}

    void mouseDown (const juce::MouseEvent&) override;

    KestrovanMeter& ownerMeter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
