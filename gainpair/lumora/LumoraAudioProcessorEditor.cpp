#include "gainpair/lumora/LumoraAudioProcessorEditor.h"

#include "gainpair/editor/PairColours.h"
#include "shared/widgets/KitFonts.h"

namespace
{
    constexpr float slaveKnobAlpha = 0.45f;
}

LumoraAudioProcessorEditor::LumoraAudioProcessorEditor (LumoraAudioProcessor& lumora)
    : PairEditorFrame (PairPlugin::lumora, { lumora.parameters, lumora }),
      processor (lumora)
{
    setKnobs (gainKnob, gainKnob);

    addLinkIdControls();
    addGainKnob();
    addBypassButton();
    addStatusLabel();
    addLetterLabel();
    addMeter();
    addHelpAndLanguage();
    applySavedUiScale();
    addReadOuts();

    // Opening the editor queues no flow dots: both flows start from the gain as it stands.
    const double gain = rawParameter ("gain");
    finishConstruction (gain, gain);
}

LumoraAudioProcessorEditor::~LumoraAudioProcessorEditor()
{
    stopTimer();
    gainAttachment.reset();
}

void LumoraAudioProcessorEditor::addGainKnob()
{
    gainKnob.setComponentID ("gainKnob");
    gainKnob.setRange (-48.0, 48.0, 0.01);
    gainKnob.setDoubleClickReturnValue (true, 0.0);
    gainKnob.setLabel (text (PairText::gainKnobLabel));
    gainKnob.linked = true;
    addAndMakeVisible (gainKnob);

    if (auto* gain = parameters.getParameter ("gain"))
        gainAttachment = std::make_unique<juce::SliderParameterAttachment> (*gain, gainKnob);
}

void LumoraAudioProcessorEditor::addLetterLabel()
{
    letterLabel.setComponentID ("letterLabel");
    letterLabel.setFont (KitFonts::font (9.0f, juce::Font::bold));
    letterLabel.setJustificationType (juce::Justification::centred);
    letterLabel.setColour (juce::Label::textColourId, PairColours::letterText);
    letterLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (letterLabel);
}

//==============================================================================
void LumoraAudioProcessorEditor::resized()
{
    PairEditorFrame::resized();

    // The badge stands under the bypass button, the letter under the badge.
    badgeBounds = layout().badge.toFloat();
    letterLabel.setBounds (layout().letterLabel);
}

void LumoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    PairEditorFrame::paint (g);
    paintBadge (g);
}

bool LumoraAudioProcessorEditor::showsBypassed() const noexcept
{
    // The plug-in's own switch or the host's: either way the gain and the compensation are off.
    return isBypassOn() || processor.isHostBypassed();
}

juce::Colour LumoraAudioProcessorEditor::bypassLedColour()
{
    return showsBypassed() ? PairColours::ledOrange : PairColours::ledGreen;
}

void LumoraAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // The master's own badge claims nothing; the processor acts on a claim in its next tick.
    if (processor.hasMultipleInstances() && badgeBounds.contains (e.position)
        && processor.getLinkRole() != LinkRole::master)
        processor.requestMasterClaim();
}

//==============================================================================
void LumoraAudioProcessorEditor::timerCallback()
{
    beginTick();

    const auto role = processor.getLinkRole();
    const float gainDb = gainValue != nullptr ? gainValue->load() : 0.0f;

    feedMeter (processor.getPeakDb(), processor.getRmsDb());
    showReadOuts (gainDb, processor.getTotalAppliedDb());

    // A slave's gain follows its master: the knob shows it but takes no gesture.
    const bool slave = role == LinkRole::slave;
    gainKnob.setAlpha (slave ? slaveKnobAlpha : 1.0f);
    gainKnob.setInterceptsMouseClicks (! slave, ! slave);

    bypassStatusLabel.setText (showsBypassed() ? text (PairText::gainBypassedStatus) : "", juce::dontSendNotification);
    showRole (role);
    checkUiScaleDrift();

    runOutFlow (gainDb);
    if (slave)
        runInFlow (processor.getDisplayGainDb());
    else
        dropInFlow();

    repaintChanges();
    repaintBadgeIfChanged();
}
