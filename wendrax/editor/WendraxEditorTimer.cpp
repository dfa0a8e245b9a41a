// Wendrax's editor: the 16 ms timer, the slot buttons, the analyser and help buttons.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/help/PluginWindow.h"
#include "wendrax/editor/WendraxEditorLook.h"

void WendraxAudioProcessorEditor::timerCallback()
{
    const int steps = pace.tick();
    followLoadedState();

    meterL.pushLevels (processor.getPeakDb (0), processor.getRmsDb (0));
    meterR.pushLevels (processor.getPeakDb (1), processor.getRmsDb (1));

    pushLinksToProcessor();
    tickLinkFlows (steps);

    processor.analyserOpen.exchange (analyserCompanion.isOpen());

    refreshKnobLinkIndicators();
    refreshOrderButtons();

    polarityButtonL.setToggleState (paramIsOn (WendraxParameters::polarityL));
    polarityButtonR.setToggleState (paramIsOn (WendraxParameters::polarityR));

    refreshButtonLinkColours();
    refreshGroupLinkButtons();
    refreshToggleStates();

    const bool bypassed = paramIsOn (WendraxParameters::bypass);
    if (bypassOverlay.active != bypassed)
    {
        bypassOverlay.active = bypassed;
        bypassOverlay.repaint();
    }
}

void WendraxAudioProcessorEditor::refreshOrderButtons()
{
    struct Side
    {
        WXButton& order;
        KestrovanKnob& q;
        KestrovanKnob& freq;
        bool second, active;
    };

    namespace P = WendraxParameters;
    const auto value = [this] (P::Index index) { return processor.getParameterValue (index); };
    const Side sides[] = {
        { apOrderButtonL, apQKnobL, apFreqKnobL, paramIsOn (P::apOrder2L), value (P::apPhaseL) > 0.1f },
        { apOrderButtonR, apQKnobR, apFreqKnobR, paramIsOn (P::apOrder2R), value (P::apPhaseR) > 0.1f },
    };

    // Each button is repainted only when its text or colour changed. The texts are made once:
    // a tick allocates nothing.
    static const juce::String firstOrder ("1st"), secondOrder ("2nd");
    for (const auto& s : sides)
    {
        s.order.setText (s.second ? secondOrder : firstOrder);

        const auto colour = ! s.active ? WendraxLook::orderInactive
                          : s.second   ? WendraxLook::violet
                                       : WendraxLook::gold;
        if (s.order.onColour != colour)
        {
            s.order.onColour = colour;
            s.order.repaint();
        }

        s.order.setToggleState (true);
    }

    // A Q knob only matters for a second-order filter with some phase.
    for (const auto& s : sides)
        s.q.setEnabled (s.second && s.active);

    for (const auto& s : sides)
        s.q.setAlpha (s.q.isEnabled() ? 1.0f : 0.3f);

    for (const auto& s : sides)
        s.q.arcHighlight = s.second;

    for (const auto& s : sides)
        s.freq.setAlpha (s.active ? 1.0f : 0.3f);

    monoFreqKnob.setAlpha (value (P::monoMakerInt) > 0.5f ? 1.0f : 0.3f);
}

void WendraxAudioProcessorEditor::refreshToggleStates()
{
    namespace P = WendraxParameters;
    muteButtonL.setToggleState (paramIsOn (P::muteL));
    muteButtonR.setToggleState (paramIsOn (P::muteR));
    muteMidButton.setToggleState (paramIsOn (P::muteMid));
    muteSideButton.setToggleState (paramIsOn (P::muteSide));
    monoButton.setToggleState (paramIsOn (P::mono));
    bypassButton.setToggleState (paramIsOn (P::bypass));
}

//==============================================================================
void WendraxAudioProcessorEditor::followLoadedState()
{
    // A state the host loaded while the editor is open: show its settings, and never write the
    // editor's older copies over them.
    const auto generation = processor.getStateGeneration();
    if (generation == followedStateGeneration)
        return;

    followedStateGeneration = generation;

    refreshSlotButtons();

    const bool hold = processor.meterHold.load();
    for (auto* m : { &meterL, &meterR })
        if (m->isHoldMode() != hold)
            m->setHoldMode (hold);

    const bool spanish = processor.languageSpanish.load();
    if (spanish != isSpanish)
    {
        helpPanel.tooltipsToggle.setButtonText (spanish ? "Mostrar Tooltips" : "Tooltips");
        setLanguage (spanish);
    }

    const bool tooltips = processor.tooltipsEnabled.load();
    helpPanel.setTooltipsState (tooltips);
    setTooltipsEnabled (tooltips);

    const bool analyserOpen = analyserCompanion.isOpen();
    if (processor.analyserOpen.load() != analyserOpen)
    {
        graphicButton.setToggleState (! analyserOpen);
        setAnalyserShown (! analyserOpen);
    }

    loadLinkStates();
    resyncLinkedKnobs();
}

//==============================================================================
void WendraxAudioProcessorEditor::selectSlot (int index)
{
    // Stores the live state into the active slot and installs slot `index`, under the slot lock;
    // a slot without a state switches nothing.
    processor.switchToSlot (index);
    resyncLinkedKnobs();   // rebuilds the attachments; no link carries the recalled values over
    refreshSlotButtons();
}

void WendraxAudioProcessorEditor::refreshSlotButtons()
{
    const int active = processor.getActiveSlot();
    styleSlotButton (slotButtonA, active == 0);
    styleSlotButton (slotButtonB, active == 1);
    styleSlotButton (slotButtonC, active == 2);
    copyToAButton.setVisible (active != 0);

    for (auto* b : { &slotButtonA, &slotButtonB, &slotButtonC, &copyToAButton })
        b->repaint();
}

//==============================================================================
void WendraxAudioProcessorEditor::setAnalyserShown (bool shouldBeShown)
{
    if (! shouldBeShown)
    {
        analyserCompanion.close();
        return;
    }

    if (analyserWindow == nullptr)
    {
        analyserWindow = std::make_unique<AnalyserWindow> (processor);
        analyserWindow->onClose = [this] { onAnalyserClosed(); };
        analyserWindow->setLanguage (processor.languageSpanish.load());
    }

    // On screen with the editor only: a host builds the editor before it shows it, and may hide
    // the plug-in window instead of closing it.
    analyserCompanion.open (*analyserWindow);
}

void WendraxAudioProcessorEditor::showAnalyser()
{
    const auto beside = analyserWindow->isSnappedToPlugin() ? std::optional (PluginWindow::Side::right) : std::nullopt;
    analyserWindow->showFor (*this, beside);
}

void WendraxAudioProcessorEditor::onAnalyserClosed()
{
    graphicButton.setToggleState (false);
    analyserCompanion.close();
}

//==============================================================================
void WendraxAudioProcessorEditor::showHelp()
{
    if (helpWindow == nullptr)
    {
        helpWindow = std::make_unique<HelpWindow> (helpPanel);
    }
    else if (helpWindow->isVisible())
    {
        helpWindow->setVisible (false);
        return;
    }

    helpPanel.setTooltipsState (tooltipsOn);
    helpPanel.setVisible (true);
    helpWindow->showFor (*this, PluginWindow::Side::left);
    helpWindow->setLanguage (isSpanish);
}
