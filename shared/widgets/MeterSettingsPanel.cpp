/*
 * Builds the meter's settings panel and its parts: a slider that ctrl+double-click resets, a
 * look-and-feel that draws small rotary knobs and styles their value boxes, the panel that lays
 * out four such knobs with captions and a close button, and the click-catching overlay. Each knob
 * starts from the owner's current value and hands later changes to the owner's setters. Both the
 * close button and a press on the overlay go through the owner's closeSettingsPanel.
 */
#include "shared/widgets/MeterSettingsPanel.h"
#include "shared/widgets/KitColours.h"
#include "shared/widgets/KitFonts.h"

#include <cmath>

//==============================================================================
void KestrovanMeter::ResetSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only a ctrl double-click resets, and it notifies, so the knob's onValueChange hands the
    // default to the meter just as a drag would.
    if (e.mods.isCtrlDown())
    {
        setValue (defaultValue, juce::sendNotification);
        return;
    }

    // Every other double-click keeps juce::Slider's own handling.
    juce::Slider::mouseDoubleClick (e);
}

//==============================================================================
void KestrovanMeter::SettingsKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                        float sliderPos, float rotaryStartAngle,
                                                        float rotaryEndAngle, juce::Slider&)
{
    const auto cx = (float) x + (float) width / 2.0f;
    const auto cy = (float) y + (float) height / 2.0f;
    // The arc sits 2 px inside half the smaller side: a 40 by 40 area gives radius 18, and a 4 px
    // side leaves none.
    const auto radius = (float) juce::jmin (width, height) / 2.0f - 2.0f;

    if (radius <= 0.0f)
        return;

    const auto body = 0.42f * radius;
    // sliderPos runs 0..1 across the arc, so 0.5 points halfway between the start and end angles.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const juce::PathStrokeType thin (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (KitColours::panelKnobTrack);
    g.strokePath (track, thin);

    juce::Path value;
    value.addCentredArc (cx, cy, radius, radius, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (KitColours::accentGlow);
    // A 4 px glow stroke under the 1.8 px accent stroke gives the value arc its halo; the track
    // was drawn first so both lie over it.
    g.strokePath (value, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (KitColours::accent);
    g.strokePath (value, thin);

    // The body, 42% of the radius, shades from light at the upper left to dark at the lower right.
    g.setGradientFill (juce::ColourGradient (KitColours::panelKnobLight, cx - 0.4f * body, cy - 0.4f * body,
                                             KitColours::panelKnobDark, cx + 0.5f * body, cy + 0.5f * body, false));
    g.fillEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body);
    g.setColour (KitColours::panelKnobRim);
    g.drawEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body, 0.8f);

    // JUCE's arc angles run clockwise from twelve o'clock, so x follows sin and y subtracts cos;
    // the pointer runs from 2 px outside the body out to the arc.
    const auto s = std::sin (angle), c = std::cos (angle);
    g.setColour (KitColours::accent);
    g.drawLine (cx + (body + 2.0f) * s, cy - (body + 2.0f) * c, cx + radius * s, cy - radius * c, 1.2f);
}

juce::Label* KestrovanMeter::SettingsKnobLAF::createSliderTextBox (juce::Slider& slider)
{
    // The base text box is kept and only restyled: a small font, no box at rest, and its own
    // colours while editing.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (KitFonts::defaultFont (9.0f));
    label->setColour (juce::Label::textColourId, KitColours::panelValueText);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textWhenEditingColourId, KitColours::accent);
    label->setColour (juce::Label::backgroundWhenEditingColourId, KitColours::panelEditBackground);
    return label;
}

//==============================================================================
KestrovanMeter::SettingsPanel::SettingsPanel (KestrovanMeter& owner)
    : ownerMeter (owner)
{
    setOpaque (false);

    // Each knob starts at the owner's current setting; the second number from the end is where
    // ctrl+double-click returns, and the three times there match MeterLevels' own starting values.
    configureKnob (attackKnob, attackLabel, "Attack", 0.1, 50.0, owner.levels.getAttackMs(), 1.0, " ms");
    configureKnob (releaseKnob, releaseLabel, "Release", 50.0, 2000.0, owner.levels.getReleaseMs(), 200.0, " ms");
    configureKnob (rmsWindowKnob, rmsWindowLabel, "RMS Win", 50.0, 1000.0, owner.levels.getRmsWindowMs(), 300.0, " ms");
    configureKnob (brightnessKnob, brightnessLabel, "Bright", 1.0, 100.0, owner.brightness, 84.0, "%");

    closeButton.setColour (juce::TextButton::buttonColourId, KitColours::closeButton);
    closeButton.setColour (juce::TextButton::textColourOffId, KitColours::closeButtonText);
    closeButton.setColour (juce::ComboBox::outlineColourId, KitColours::closeButtonOutline);
    closeButton.onClick = [&meter = ownerMeter] { meter.closeSettingsPanel(); };
    // A mouse control: with the keyboard focus it would take the keys meant for the host.
    closeButton.setWantsKeyboardFocus (false);
    closeButton.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (closeButton);

    // Connected only now, so that setting the knobs up changes nothing on the meter.
    attackKnob.onValueChange     = [this] { ownerMeter.setAttackMs ((float) attackKnob.getValue()); };
    releaseKnob.onValueChange    = [this] { ownerMeter.setReleaseMs ((float) releaseKnob.getValue()); };
    rmsWindowKnob.onValueChange  = [this] { ownerMeter.setRmsWindowMs ((float) rmsWindowKnob.getValue()); };
    brightnessKnob.onValueChange = [this] { ownerMeter.setBrightness ((float) brightnessKnob.getValue()); };
}

KestrovanMeter::SettingsPanel::~SettingsPanel()
{
    // The knobs hold a pointer to knobLAF, so it is cleared before the members are destroyed.
    for (auto* knob : { &attackKnob, &releaseKnob, &rmsWindowKnob, &brightnessKnob })
        knob->setLookAndFeel (nullptr);
}

void KestrovanMeter::SettingsPanel::configureKnob (ResetSlider& knob, juce::Label& label, const juce::String& text,
                                                   double minimum, double maximum, double value, double defaultValue,
                                                   const juce::String& suffix)
{
    knob.defaultValue = defaultValue;
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 14);
    // The range comes first, so the value set next is clamped into it and snapped to tenths.
    knob.setRange (minimum, maximum, 0.1);
    knob.setValue (value, juce::dontSendNotification);
    knob.setTextValueSuffix (suffix);
    knob.setLookAndFeel (&knobLAF);
    knob.setColour (juce::Slider::textBoxTextColourId, KitColours::panelValueText);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (knob);

    // The value box opens its text entry on a click, and that takes the keyboard focus itself;
    // the box waiting for the focus would take the keys meant for the host.
    for (auto* box : knob.getChildren())
        box->setWantsKeyboardFocus (false);

    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (KitFonts::defaultFont (9.0f));
    label.setColour (juce::Label::textColourId, KitColours::panelLabel);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);
}

void KestrovanMeter::SettingsPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (KitColours::panelBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    g.setColour (KitColours::accentFrame);
    // The frame is inset by half a pixel so the 1 px line lies inside the bounds; jmax keeps a
    // panel under 1 px from getting a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 5.0f, 1.0f);

    g.setColour (KitColours::accent);
    g.setFont (KitFonts::defaultFont (9.5f, juce::Font::bold));
    // The title fills y 4 to 18, above the knob row that starts at 22.
    g.drawText ("Meter Settings", juce::Rectangle<int> (0, 4, getWidth(), 14), juce::Justification::centred, true);
}

void KestrovanMeter::SettingsPanel::resized()
{
    const int w = getWidth();
    ResetSlider* knobs[] = { &attackKnob, &releaseKnob, &rmsWindowKnob, &brightnessKnob };
    juce::Label* labels[] = { &attackLabel, &releaseLabel, &rmsWindowLabel, &brightnessLabel };

    for (int i = 0; i < 4; ++i)
    {
        // The knobs form a 2 by 2 grid in which odd indices take the right half. With w 200, the
        // knobs sit at x 30 and 130, each 40 px wide and centred on its half's middle at 50 or
        // 150, in rows at y 22 and 92.
        const int column = (i % 2 == 1) ? w / 2 : 0;
        knobs[i]->setBounds (w / 4 + column - 20, i < 2 ? 22 : 92, 40, 54);
        // Captions span their whole half, 1 px below the 54 px knob: 22 + 54 + 1 = 77, and 147 for
        // the second row.
        labels[i]->setBounds (column, i < 2 ? 77 : 147, w / 2, 12);
    }

    // A 14 px square sits 2 px from the top right corner, over the title's strip.
    closeButton.setBounds (w - 16, 2, 14, 14);
}

//==============================================================================
void KestrovanMeter::SettingsOverlay::mouseDown (const juce::MouseEvent&)
{
    // The event itself is not read, so any button pressed anywhere on the overlay closes the
    // panel.
    ownerMeter.closeSettingsPanel();
}
