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
        const char* status;
        std::optional<juce::Colour> statusColour;
    };

    BypassLook bypassLookOf (bool hostBypassed, bool ownSwitchOn, bool peerBypassed) noexcept
    {
        if ((hostBypassed || ownSwitchOn) && peerBypassed)
            return { PairColours::ledRed, "Bypassed\nGain + Compensation + Trim", PairColours::statusRed };
        if (peerBypassed)
            return { PairColours::ledOrange, PairTexts::gainBypassedStatus, PairColours::statusRed };
        if (hostBypassed)
            return { PairColours::ledOrange, "Bypassed\nCompensation + Trim", PairColours::ledOrange };
        if (ownSwitchOn)
            return { PairColours::ledOrange, "Bypassed\nTrim", PairColours::ledOrange };
        return { PairColours::ledGreen, "", std::nullopt };
    }

    juce::String compensationLabel (bool spanish)
    {
        return spanish ? "Compensacion" : "Compensation";
    }

    juce::String compensationTooltip (bool spanish)
    {
        return spanish ? "Compensacion inversa aplicada automaticamente" : "Inverse compensation applied automatically";
    }
}

TessikAudioProcessorEditor::TessikAudioProcessorEditor (TessikAudioProcessor& p)
    : PairEditorFrame (PairPlugin::tessik, { p.parameters, p }),
      processor (p)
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
    compensationKnob.setLabel (compensationLabel (false));
    compensationKnob.setEnabled (false);
    compensationKnob.setAlpha (1.0f);
    compensationKnob.invertedLinked = true;
    compensationKnob.setInterceptsMouseClicks (true, false);
    addAndMakeVisible (compensationKnob);

    trimKnob.setComponentID ("trimKnob");
    trimKnob.setRange (-12.0, 12.0, 0.1);
    trimKnob.setDoubleClickReturnValue (true, 0.0);
    trimKnob.setLabel ("Trim");
    addAndMakeVisible (trimKnob);

    if (auto* trim = parameters.getParameter ("trim"))
        trimAttachment = std::make_unique<juce::SliderParameterAttachment> (*trim, trimKnob);
}

void TessikAudioProcessorEditor::languageChanged (bool spanish)
{
    compensationKnob.setLabel (compensationLabel (spanish));
    compensationKnob.setTooltip (compensationTooltip (spanish));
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
    followLoadedState();

    const bool peerBypassed = processor.isPeerBypassed();
    const float peerGainDb = processor.getPeerGainDb();

    // A bypassed Lumora applies no gain, so there is nothing to compensate.
    showReadOuts (peerBypassed ? 0.0f : peerGainDb, processor.getTotalAppliedDb());
    compensationKnob.setValue (peerBypassed ? 0.0 : -(double) peerGainDb, juce::dontSendNotification);

    const auto look = bypassLookOf (processor.isHostBypassed(), isBypassOn(), peerBypassed);
    bypassStatusLabel.setText (look.status, juce::dontSendNotification);
    if (look.statusColour.has_value())
        bypassStatusLabel.setColour (juce::Label::textColourId, *look.statusColour);

    feedMeter (processor.getPeakDb(), processor.getRmsDb());
    checkUiScaleDrift();
    runInFlow (peerGainDb);
    repaintChanges();
}
