// Wendrax's editor: the knobs and their parameter binding, the toggle buttons, the meters and the
// header buttons.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "wendrax/editor/WendraxEditorLook.h"

#include <cmath>

namespace
{
    // Knob options beyond range and reset value.
    enum KnobOption
    {
        none = 0,
        proportional = 1,     // drags and wheel move the proportion of the travel
        smallFont = 2,        // texts at 0.85 of their height
        wholeSteps = 4,       // wheel and drag step 1.0
        gainTexts = 8,        // "-∞" and one decimal
        frequencyTexts = 16   // "k" above 1 kHz; 1 kHz (500 Hz for bass mono) mid-travel
    };
}

//==============================================================================
juce::String WendraxAudioProcessorEditor::gainToText (double value)
{
    if (value <= -99.9)
        return juce::String::fromUTF8 ("-\xe2\x88\x9e");

    return juce::String (value, 1);
}

double WendraxAudioProcessorEditor::textToGain (const juce::String& text)
{
    if (text.containsIgnoreCase ("inf") || text.contains (juce::String::fromUTF8 ("\xe2\x88\x9e")))
        return -100.0;

    return text.getDoubleValue();
}

juce::String WendraxAudioProcessorEditor::freqToText (double value)
{
    if (value >= 999.95)
        return juce::String (value / 1000.0, 1) + "k";

    return juce::String ((juce::int64) std::nearbyint (value));
}

double WendraxAudioProcessorEditor::textToFreq (const juce::String& text)
{
    // "2k", "1.5K", "2 kHz": the number at the start, in kilohertz.
    if (text.containsAnyOf ("kK"))
        return text.dropLastCharacters (1).getDoubleValue() * 1000.0;

    return text.getDoubleValue();
}

//==============================================================================
std::array<WendraxAudioProcessorEditor::KnobSetup, 20> WendraxAudioProcessorEditor::knobSetups()
{
    constexpr int DF = proportional | smallFont;
    return { {
        { &gainKnobL,    "Gain",  -100, 48,    0.1,  0,    "gainL",    gainTexts, 0,         "Gain L (-inf to +48 dB)" },
        { &panKnobL,     "Pan",   0,    100,   0.1,  0,    "panL",     none, 0,              "Pan L (0=left, 100=right)" },
        { &delayKnobL,   "Delay", 0,    50,    0.01, 0,    "delayL",   none, 0,              "Delay L (0-50 ms)" },
        { &apFreqKnobL,  "Freq",  1,    20000, 0,    1000, "apFcL",    DF | frequencyTexts, 1000, "All-pass freq L (1 Hz-20 kHz)" },
        { &apPhaseKnobL, "Phase", 0,    180,   0.1,  0,    "apPhaseL", smallFont, 0,         "All-pass phase L (0-180 deg)" },
        { &apQKnobL,     "Q",     0.1,  20,    0.01, 1,    "apQL",     smallFont, 0,         "All-pass Q L (0.1-20, 2nd order only)" },
        { &gainKnobR,    "Gain",  -100, 48,    0.1,  0,    "gainR",    gainTexts, 0,         "Gain R (-inf to +48 dB)" },
        { &panKnobR,     "Pan",   -100, 0,     0.1,  0,    "panR",     none, 0,              "Pan R (-100=left, 0=right)" },
        { &delayKnobR,   "Delay", 0,    50,    0.01, 0,    "delayR",   none, 0,              "Delay R (0-50 ms)" },
        { &apFreqKnobR,  "Freq",  1,    20000, 0,    1000, "apFcR",    DF | frequencyTexts, 1000, "All-pass freq R (1 Hz-20 kHz)" },
        { &apPhaseKnobR, "Phase", 0,    180,   0.1,  0,    "apPhaseR", smallFont, 0,         "All-pass phase R (0-180 deg)" },
        { &apQKnobR,     "Q",     0.1,  20,    0.01, 1,    "apQR",     smallFont, 0,         "All-pass Q R (0.1-20, 2nd order only)" },
        { &widthKnob,    "Width", 0,    500,   0.1,  100,  "width",    none, 0,              "Stereo width (0%=mono, 100%=normal, 500%=max)" },
        { &asymmetryKnob, "Asymmetry", -90, 90, 0.1, 0,    "asymmetry", none, 0,             "Asymmetry (-90 to +90 deg)" },
        { &rotationKnob, "Rotation", -45, 45,  0.1,  0,    "rotation", none, 0,              "Rotation (-45 to +45 deg)" },
        { &trimOutKnob,  "Trim Out", -48, 24,  0.1,  0,    "trimOut",  none, 0,              "Trim out (-48 to +24 dB)" },
        { &midGainKnob,  "Mid",   -48,  24,    0.1,  0,    "midGain",  none, 0,              "Mid gain (-48 to +24 dB)" },
        { &sideGainKnob, "Side",  -48,  24,    0.1,  0,    "sideGain", none, 0,              "Side gain (-48 to +24 dB)" },
        { &monoFreqKnob, "Freq",  10,   4000,  0,    10,   "monoMakerFreq", DF | frequencyTexts, 500, "Bass Mono: crossover frequency (10-4000 Hz)" },
        { &monoIntensityKnob, "Intensity", 0, 100, 1, 0,   "monoMakerInt", smallFont | wholeSteps, 0, "Bass Mono: intensity (0%=off, 100%=full mono below freq)" },
    } };
}

void WendraxAudioProcessorEditor::setupKnob (KestrovanKnob& knob, const juce::String& label, double minimum,
                                             double maximum, double interval, double resetValue)
{
    knob.setLabel (label);
    knob.setRange (minimum, maximum, interval);
    knob.setDoubleClickReturnValue (true, resetValue);
}

void WendraxAudioProcessorEditor::setupKnobs()
{
    for (const auto& k : knobSetups())
    {
        setupKnob (*k.knob, k.label, k.minimum, k.maximum, k.interval, k.resetValue);
        k.knob->proportionalDrag = (k.options & proportional) != 0;
        k.knob->fontScale = (k.options & smallFont) != 0 ? 0.85f : 1.0f;
        if ((k.options & wholeSteps) != 0)
            k.knob->stepInterval = 1.0;
    }

    applyTextFunctionsAndSkews();

    for (const auto& k : knobSetups())
        addAndMakeVisible (k.knob);

    // The order buttons are always lit: their text and colour tell the order.
    for (auto* b : { &apOrderButtonL, &apOrderButtonR })
    {
        addAndMakeVisible (b);
        b->setToggleState (true);
    }

    addAndMakeVisible (apLinkButton);
    addAndMakeVisible (apInvLinkButton);
    apLinkButton.onToggle = [this] (bool) { toggleApGroupLink(); };
    apInvLinkButton.onToggle = [this] (bool) { toggleApGroupInvertedLink(); };

    for (const auto& k : knobSetups())
        k.knob->setTooltip (k.tooltip);
}

void WendraxAudioProcessorEditor::applyTextFunctionsAndSkews()
{
    // The attachments install their parameters' texts and mappings; these knobs show their own.
    for (const auto& k : knobSetups())
    {
        if ((k.options & gainTexts) != 0)
        {
            k.knob->textFromValueFunction = gainToText;
            k.knob->valueFromTextFunction = textToGain;
        }

        if ((k.options & frequencyTexts) != 0)
        {
            k.knob->textFromValueFunction = freqToText;
            k.knob->valueFromTextFunction = textToFreq;
            k.knob->setSkewFactorFromMidPoint (k.midPoint);
        }
    }
}

void WendraxAudioProcessorEditor::rebuildAttachments()
{
    for (auto& a : attachments)
        a.reset();

    const auto setups = knobSetups();
    for (size_t i = 0; i < setups.size(); ++i)
    {
        auto& knob = *setups[i].knob;
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor.parameters, setups[i].parameterId, knob);

        // Off the message thread (Linux hosts build the editor on their own GUI thread) the
        // attachment hands the knob its parameter's value later, and that arrival would look
        // like a move to the links. The knob shows the value at once, so the arrival changes
        // nothing; on the message thread the attachment has already set this same value.
        if (auto* parameter = processor.parameters.getParameter (setups[i].parameterId))
            knob.setValue (parameter->convertFrom0to1 (parameter->getValue()), juce::dontSendNotification);
    }

    applyTextFunctionsAndSkews();
}

//==============================================================================
void WendraxAudioProcessorEditor::setupMeters()
{
    meterL.setScalePosition (0);
    meterR.setScalePosition (1);
    meterL.setLabel ("L");
    meterR.setLabel ("R");
    addAndMakeVisible (meterL);
    addAndMakeVisible (meterR);

    for (auto* m : { &meterL, &meterR })
        m->onSettingsChanged = [this] (float a, float r, float w, float b) { applyMeterSettings (a, r, w, b); };

    connectHoldMirror (meterL, meterR);
    connectHoldMirror (meterR, meterL);

    const bool hold = processor.meterHold.load();
    meterL.setHoldMode (hold);
    meterR.setHoldMode (hold);
}

void WendraxAudioProcessorEditor::connectHoldMirror (KestrovanMeter& own, KestrovanMeter& other)
{
    // Either meter's hold switches both and is remembered for the next editor.
    own.onHoldChanged = [safe = juce::Component::SafePointer<WendraxAudioProcessorEditor> (this), &other] (bool hold)
    {
        if (safe == nullptr)
            return;

        safe->processor.meterHold.exchange (hold);

        if (other.isHoldMode() != hold)
            other.setHoldMode (hold);
    };
}

//==============================================================================
void WendraxAudioProcessorEditor::setupToggleButtons()
{
    for (auto* b : { &polarityButtonL, &polarityButtonR, &muteButtonL, &muteButtonR, &muteMidButton,
                     &muteSideButton, &monoButton, &bypassButton, &graphicButton })
        addAndMakeVisible (b);

    polarityButtonL.setTooltip ("Invert L polarity");
    polarityButtonR.setTooltip ("Invert R polarity");
    muteButtonL.setTooltip ("Mute L");
    muteButtonR.setTooltip ("Mute R");
    muteMidButton.setTooltip ("Mute Mid");
    muteSideButton.setTooltip ("Mute Side");
    monoButton.setTooltip ("Mono (L+R sum)");
    bypassButton.setTooltip ("Bypass");
    graphicButton.setTooltip ("Open/close Analyser");
    apOrderButtonL.setTooltip ("APF order: 1st (shelf) / 2nd (bell)");
    apOrderButtonR.setTooltip ("APF order: 1st (shelf) / 2nd (bell)");
    apLinkButton.setTooltip ("Link/Unlink all APF parameters (Freq, Phase, Q, Order)");
    apInvLinkButton.setTooltip ("Inverted link all APF parameters (Freq, Phase, Q, Order)");

    monoButton.onToggle = [this] (bool on) { writeToggle ("mono", on); };
    bypassButton.onToggle = [this] (bool on) { writeToggle ("bypass", on); };
    graphicButton.onToggle = [this] (bool on) { setAnalyserShown (on); };

    // The paired toggles (polarity, mutes) and the order buttons are wired with the links.
}

void WendraxAudioProcessorEditor::writeToggle (const char* parameterId, bool on)
{
    // Straight to the parameter, as the tree would pass it on (and only when it changes):
    // a Value on the tree would be a new object for every click.
    if (auto* parameter = processor.parameters.getParameter (parameterId))
        if ((parameter->getValue() > 0.5f) != on)
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

bool WendraxAudioProcessorEditor::paramIsOn (const char* parameterId) const
{
    const auto* raw = processor.parameters.getRawParameterValue (parameterId);
    return raw != nullptr && raw->load() > 0.5f;
}

//==============================================================================
void WendraxAudioProcessorEditor::setupHeaderButtons()
{
    for (auto* b : { &slotButtonA, &slotButtonB, &slotButtonC, &copyToAButton, &helpButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&headerLAF);
        b->setWantsKeyboardFocus (false);
    }

    styleSlotButton (slotButtonA, true);
    for (auto* b : { &slotButtonB, &slotButtonC, &copyToAButton, &helpButton })
        styleSlotButton (*b, false);

    slotButtonA.setTooltip ("Slot A");
    slotButtonB.setTooltip ("Slot B");
    slotButtonC.setTooltip ("Slot C");
    copyToAButton.setTooltip ("Copy current settings to slot A");
    helpButton.setTooltip ("Help & shortcuts");

    slotButtonA.onClick = [this] { selectSlot (0); };
    slotButtonB.onClick = [this] { selectSlot (1); };
    slotButtonC.onClick = [this] { selectSlot (2); };
    copyToAButton.onClick = [this]
    {
        processor.copyToSlotA();
        refreshSlotButtons();
    };
    helpButton.onClick = [this] { showHelp(); };

    refreshSlotButtons();
}

void WendraxAudioProcessorEditor::styleSlotButton (juce::TextButton& b, bool active)
{
    using namespace WendraxLook;
    b.setColour (juce::TextButton::buttonColourId, active ? headerButtonActive : headerButton);
    b.setColour (juce::TextButton::textColourOffId, active ? headerButtonDark : headerButtonText);
    b.setColour (juce::TextButton::textColourOnId, headerButtonDark);
    b.setColour (juce::TextButton::buttonOnColourId, headerButtonActive);
}
