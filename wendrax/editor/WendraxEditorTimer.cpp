// Wendrax's editor: the 16 ms timer, the slot buttons, the analyser and help buttons.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/help/PluginWindow.h"
#include "shared/widgets/OnScreen.h"
#include "wendrax/editor/WendraxEditorLook.h"

void WendraxAudioProcessorEditor::timerCallback()
{
    const int steps = pace.tick();
    followLoadedState();

    if (analyserPlacementPending && isOnScreen (*this))
    {
        analyserPlacementPending = false;
        if (analyserWindow != nullptr && analyserWindow->isVisible() && analyserWindow->isSnappedToPlugin())
            placeAnalyserBesidePlugin();
    }

    meterL.pushLevels (processor.getPeakDb (0), processor.getRmsDb (0));
    meterR.pushLevels (processor.getPeakDb (1), processor.getRmsDb (1));

    pushLinksToProcessor();
    tickLinkFlows (steps);

    processor.analyserOpen.exchange (analyserWindow != nullptr && analyserWindow->isVisible());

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

    const bool analyserShown = analyserWindow != nullptr && analyserWindow->isVisible();
    if (processor.analyserOpen.load() != analyserShown)
    {
        graphicButton.setToggleState (! analyserShown);
        setAnalyserShown (! analyserShown);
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
        if (analyserWindow != nullptr)
            analyserWindow->setVisible (false);
        return;
    }

    if (analyserWindow == nullptr)
    {
        analyserWindow = std::make_unique<AnalyserWindow> (processor);
        analyserWindow->onClose = [this] { onAnalyserClosed(); };
        analyserWindow->setLanguage (processor.languageSpanish.load());
    }

    // The plug-in window has its place on the screen only once the host shows it: an analyser
    // reopened by the constructor (a host builds the editor before it shows it) is placed by the
    // first tick after that.
    if (analyserWindow->isSnappedToPlugin())
    {
        if (isOnScreen (*this))
            placeAnalyserBesidePlugin();
        else
            analyserPlacementPending = true;
    }

    analyserWindow->setVisible (true);
    analyserWindow->toFront (false);
}

void WendraxAudioProcessorEditor::placeAnalyserBesidePlugin()
{
    // Beside the plug-in window, vertically centred on it; not kept on screen.
    const auto plugin = PluginWindow::screenBounds (*this);
    const auto w = analyserWindow->getWidth(), h = analyserWindow->getHeight();
    analyserWindow->setBounds (plugin.getRight() + 4, plugin.getY() + (plugin.getHeight() - h) / 2, w, h);
}

void WendraxAudioProcessorEditor::onAnalyserClosed()
{
    graphicButton.setToggleState (false);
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
    helpWindow->showBeside (*this, false);
    helpWindow->setLanguage (isSpanish);
}
