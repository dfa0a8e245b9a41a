// Wendrax's editor: the knobs and their parameter binding, the toggle buttons, the meters and the
// header buttons.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/maths/NumberText.h"
#include "shared/maths/Rounding.h"
#include "wendrax/editor/WendraxEditorLook.h"

namespace
{
    // What the editor gives a knob beyond its parameter's row.
    enum KnobOption
    {
        none = 0,
        proportional = 1,     // drags and wheel move the proportion of the travel
        smallFont = 2,        // texts at 0.85 of their height
        wholeSteps = 4,       // wheel and drag step 1.0
        frequencyKnob = proportional | smallFont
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

    return NumberText::leadingNumber (text.toRawUTF8());
}

juce::String WendraxAudioProcessorEditor::freqToText (double value)
{
    if (value >= 999.95)
        return juce::String (value / 1000.0, 1) + "k";

    return juce::String (roundHalfEven (value));
}

double WendraxAudioProcessorEditor::textToFreq (const juce::String& text)
{
    // "2k", "1.5K", "2 kHz": the number at the start, in kilohertz.
    if (text.containsAnyOf ("kK"))
        return NumberText::leadingNumber (text.dropLastCharacters (1).toRawUTF8()) * 1000.0;

    return NumberText::leadingNumber (text.toRawUTF8());
}

//==============================================================================
std::array<WendraxAudioProcessorEditor::KnobSetup, 20> WendraxAudioProcessorEditor::knobSetups()
{
    namespace P = WendraxParameters;
    return { {
        { &gainKnobL,         P::gainL,         none },
        { &panKnobL,          P::panL,          none },
        { &delayKnobL,        P::delayL,        none },
        { &apFreqKnobL,       P::apFcL,         frequencyKnob },
        { &apPhaseKnobL,      P::apPhaseL,      smallFont },
        { &apQKnobL,          P::apQL,          smallFont },
        { &gainKnobR,         P::gainR,         none },
        { &panKnobR,          P::panR,          none },
        { &delayKnobR,        P::delayR,        none },
        { &apFreqKnobR,       P::apFcR,         frequencyKnob },
        { &apPhaseKnobR,      P::apPhaseR,      smallFont },
        { &apQKnobR,          P::apQR,          smallFont },
        { &widthKnob,         P::width,         none },
        { &asymmetryKnob,     P::asymmetry,     none },
        { &rotationKnob,      P::rotation,      none },
        { &trimOutKnob,       P::trimOut,       none },
        { &midGainKnob,       P::midGain,       none },
        { &sideGainKnob,      P::sideGain,      none },
        { &monoFreqKnob,      P::monoMakerFreq, frequencyKnob },
        { &monoIntensityKnob, P::monoMakerInt,  smallFont | wholeSteps },
    } };
}

void WendraxAudioProcessorEditor::setupKnobs()
{
    // Range, step, reset value and texts come with the attachments (rebuildAttachments).
    for (const auto& k : knobSetups())
    {
        k.knob->proportionalDrag = (k.options & proportional) != 0;
        k.knob->fontScale = (k.options & smallFont) != 0 ? 0.85f : 1.0f;
        if ((k.options & wholeSteps) != 0)
            k.knob->stepInterval = 1.0;
    }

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
}

void WendraxAudioProcessorEditor::applyValueTexts()
{
    // The attachments install their parameters' texts; the gain and frequency knobs show the
    // editor's own. (Each knob's mapping is its parameter's, which the attachment installs.)
    for (const auto& k : knobSetups())
    {
        switch (WendraxParameters::rows[k.parameter].texts)
        {
            case WendraxParameters::Texts::gain:
                k.knob->textFromValueFunction = gainToText;
                k.knob->valueFromTextFunction = textToGain;
                break;

            case WendraxParameters::Texts::frequency:
                k.knob->textFromValueFunction = freqToText;
                k.knob->valueFromTextFunction = textToFreq;
                break;

            case WendraxParameters::Texts::own:
                break;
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
        const char* id = WendraxParameters::rows[setups[i].parameter].id;
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, id, knob);

        // Off the message thread (Linux hosts build the editor on their own GUI thread) the
        // attachment hands the knob its parameter's value later, and that arrival would look
        // like a move to the links. The knob shows the value at once, so the arrival changes
        // nothing; on the message thread the attachment has already set this same value.
        if (auto* parameter = processor.parameters.getParameter (id))
            knob.setValue (parameter->convertFrom0to1 (parameter->getValue()), juce::dontSendNotification);
    }

    applyValueTexts();
}

//==============================================================================
void WendraxAudioProcessorEditor::setupMeters()
{
    meterL.setScalePosition (0);
    meterR.setScalePosition (1);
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

    monoButton.onToggle = [this] (bool on) { writeToggle (WendraxParameters::mono, on); };
    bypassButton.onToggle = [this] (bool on) { writeToggle (WendraxParameters::bypass, on); };
    graphicButton.onToggle = [this] (bool on) { setAnalyserShown (on); };

    // The paired toggles (polarity, mutes) and the order buttons are wired with the links.
}

void WendraxAudioProcessorEditor::writeToggle (WendraxParameters::Index index, bool on)
{
    // Straight to the parameter, as the tree would pass it on (and only when it changes):
    // a Value on the tree would be a new object for every click.
    if (auto* parameter = processor.parameters.getParameter (WendraxParameters::rows[index].id))
        if ((parameter->getValue() > 0.5f) != on)
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

bool WendraxAudioProcessorEditor::paramIsOn (WendraxParameters::Index index) const
{
    return processor.getParameterValue (index) > 0.5f;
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
