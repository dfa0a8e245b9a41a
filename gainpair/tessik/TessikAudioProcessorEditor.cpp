#include "gainpair/tessik/TessikAudioProcessorEditor.h"

#include "gainpair/editor/PairColours.h"

#include <optional>

namespace
{
    // The LED and the status band for Tessik's bypass and its partner's: orange while one side
    // is bypassed, red while both are. Tessik's own switch takes only the trim away, the host's
    // bypass everything Tessik applies. Nothing bypassed keeps the band's colour.
    struct BypassLook
    {
        juce::Colour led;
        std::optional<PairText> status;   // none: nothing bypassed, an empty band
        std::optional<juce::Colour> statusColour;
    };

    BypassLook bypassLookOf (bool hostBypassed, bool ownSwitchOn, bool peerBypassed) noexcept
    {
        if ((hostBypassed || ownSwitchOn) && peerBypassed)
            return { PairColours::ledRed, PairText::allBypassedStatus, PairColours::statusRed };
        if (peerBypassed)
            return { PairColours::ledOrange, PairText::gainBypassedStatus, PairColours::statusRed };
        if (hostBypassed)
            return { PairColours::ledOrange, PairText::compensationAndTrimBypassedStatus, PairColours::ledOrange };
        if (ownSwitchOn)
            return { PairColours::ledOrange, PairText::trimBypassedStatus, PairColours::ledOrange };
        return { PairColours::ledGreen, std::nullopt, std::nullopt };
    }
}

TessikAudioProcessorEditor::TessikAudioProcessorEditor (TessikAudioProcessor& tessik)
    : PairEditorFrame (PairPlugin::tessik, { tessik.parameters, tessik }),
      processor (tessik)
{
    setKnobs (compensationKnob, trimKnob);

    addLinkIdControls();
    addReadOuts();
    addStatusLabel();
    addKnobs();
    addBypassButton();
    addMeter();
    addHelpAndLanguage();
    applySavedUiScale();

    // Tessik has no out-flow; its in-flow starts from the gain received so far, so opening the
    // editor queues no dots.
    finishConstruction (0.0, processor.getPeerGainDb());
}

TessikAudioProcessorEditor::~TessikAudioProcessorEditor()
{
    stopTimer();
    trimAttachment.reset();
}

void TessikAudioProcessorEditor::addKnobs()
{
    // Display only: the timer sets its value. Disabled without dimming, so the kit's knob ignores
    // every gesture (a value editor opened on it could never take the focus and close).
    compensationKnob.setComponentID ("compensationKnob");
    compensationKnob.setRange (-48.0, 48.0, 0.01);
    compensationKnob.setLabel (text (PairText::compensationKnobLabel));
    compensationKnob.setEnabled (false);
    compensationKnob.setAlpha (1.0f);
    compensationKnob.invertedLinked = true;
    compensationKnob.setInterceptsMouseClicks (true, false);
    addAndMakeVisible (compensationKnob);

    trimKnob.setComponentID ("trimKnob");
    trimKnob.setRange (-12.0, 12.0, 0.1);
    trimKnob.setDoubleClickReturnValue (true, 0.0);
    trimKnob.setLabel (text (PairText::trimKnobLabel));
    addAndMakeVisible (trimKnob);

    if (auto* trim = parameters.getParameter ("trim"))
        trimAttachment = std::make_unique<juce::SliderParameterAttachment> (*trim, trimKnob);
}

void TessikAudioProcessorEditor::languageChanged (bool spanish)
{
    compensationKnob.setLabel (PairTexts::text (PairText::compensationKnobLabel, spanish));
    compensationKnob.setTooltip (PairTexts::text (PairText::compensationKnobTooltip, spanish));
}

//==============================================================================
void TessikAudioProcessorEditor::resized()
{
    PairEditorFrame::resized();
    trimKnob.setBounds (layout().trimKnob);
}

juce::Colour TessikAudioProcessorEditor::bypassLedColour()
{
    return bypassLookOf (processor.isHostBypassed(), isBypassOn(), processor.isPeerBypassed()).led;
}

//==============================================================================
void TessikAudioProcessorEditor::timerCallback()
{
    beginTick();

    const bool peerBypassed = processor.isPeerBypassed();
    const float peerGainDb = processor.getPeerGainDb();

    // A bypassed Lumora applies no gain, so there is nothing to compensate.
    showReadOuts (peerBypassed ? 0.0f : peerGainDb, processor.getTotalAppliedDb());
    compensationKnob.setValue (peerBypassed ? 0.0 : -(double) peerGainDb, juce::dontSendNotification);

    const auto look = bypassLookOf (processor.isHostBypassed(), isBypassOn(), peerBypassed);
    bypassStatusLabel.setText (look.status.has_value() ? text (*look.status) : "", juce::dontSendNotification);
    if (look.statusColour.has_value())
        bypassStatusLabel.setColour (juce::Label::textColourId, *look.statusColour);

    feedMeter (processor.getPeakDb(), processor.getRmsDb());
    checkUiScaleDrift();
    runInFlow (peerGainDb);
    repaintChanges();
}
