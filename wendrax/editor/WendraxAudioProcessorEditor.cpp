// Wendrax's editor: construction and destruction.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "wendrax/editor/WendraxEditorLook.h"
#include "wendrax/editor/WendraxHelpText.h"

WendraxAudioProcessorEditor::WendraxAudioProcessorEditor (WendraxAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      apOrderButtonL ({}, WendraxLook::gold),
      apOrderButtonR ({}, WendraxLook::gold),
      apLinkButton ({}, WendraxLook::gold),
      apInvLinkButton ({}, WendraxLook::violet),
      polarityButtonL ({}, WendraxLook::gold),
      polarityButtonR ({}, WendraxLook::gold),
      muteButtonL ({}, WendraxLook::leftChannel),
      muteMidButton ({}, WendraxLook::gold),
      muteSideButton ({}, WendraxLook::gold),
      muteButtonR ({}, WendraxLook::rightChannel),
      monoButton ({}, WendraxLook::gold),
      bypassButton ({}, WendraxLook::gold),
      graphicButton ({}, WendraxLook::gold),
      helpPanel (WendraxHelpText::english(), WendraxHelpText::spanish())
{
    // Settings are read below; a state loaded from here on is followed by the first tick.
    followedStateGeneration = processor.getStateGeneration();

    for (const auto& c : placedControls())
        c.component->setComponentID (c.name);
    for (auto [b, id] : { std::pair<juce::Component*, const char*> { &slotButtonA, "slotButtonA" }, { &slotButtonB, "slotButtonB" },
                          { &slotButtonC, "slotButtonC" }, { &copyToAButton, "copyToAButton" }, { &helpButton, "helpButton" },
                          { &bypassOverlay, "bypassOverlay" } })
        b->setComponentID (id);

    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    getConstrainer()->setFixedAspectRatio (aspectRatio);
    // The size is applied once here, before any control exists, and again at the end, once
    // isConstructed is true.
    applyInitialSize();

    // The link states are read before the controls are set up and wired, so wireLinks finds them
    // already in place.
    loadLinkStates();

    applyConstructionTexts();
    setupKnobs();
    setupMeters();
    setupToggleButtons();
    setupHeaderButtons();

    // This runs after setupKnobs, so each knob has its drag, font and step options first. The
    // attachments then install range and texts, and applyValueTexts puts back the editor's own
    // gain and frequency texts.
    rebuildAttachments();

    // The links are wired only after the attachments have set each knob's value, so those first
    // values are never taken as moves to propagate.
    wireLinks();

    pace.onScreenChanged = [this] (bool) { setTooltipsEnabled (tooltipsOn); };
    pace.start();

    wireHelpPanel();

    addAndMakeVisible (bypassOverlay);
    bypassOverlay.setAlwaysOnTop (true);
    bypassOverlay.setInterceptsMouseClicks (false, false);

    // Reopens the analyser window as the user left it.
    if (processor.analyserOpen.load())
    {
        // setToggleState never calls onToggle, so the callback is called by hand here to open the
        // analyser.
        graphicButton.setToggleState (true);
        if (graphicButton.onToggle)
            graphicButton.onToggle (true);
    }

    // This comes after every knob holds its parameter's value, so each linked knob's first change
    // is measured from what it shows.
    captureLinkLastValues();

    isConstructed = true;
    applyInitialSize();
}

WendraxAudioProcessorEditor::~WendraxAudioProcessorEditor()
{
    // The timer stops first, so no tick can reach members that are being torn down.
    stopTimer();

    if (tooltipWindow != nullptr)
    {
        tooltipWindow->setLookAndFeel (nullptr);
        tooltipWindow.reset();
    }

    // The callbacks are cleared, so no click or panel change can call into an editor that is being
    // destroyed.
    for (auto* b : { &slotButtonA, &slotButtonB, &slotButtonC, &copyToAButton, &helpButton })
        b->onClick = nullptr;
    for (auto* b : { &monoButton, &bypassButton, &graphicButton, &polarityButtonL, &polarityButtonR, &muteButtonL,
                     &muteButtonR, &muteMidButton, &muteSideButton, &apOrderButtonL, &apOrderButtonR,
                     &apLinkButton, &apInvLinkButton })
        b->onToggle = nullptr;
    helpPanel.onTooltipsChanged = nullptr;
    helpPanel.onLanguageChanged = nullptr;

    for (auto* b : { &slotButtonA, &slotButtonB, &slotButtonC, &copyToAButton, &helpButton })
        b->setLookAndFeel (nullptr);

    for (auto& a : attachments)
        a.reset();

    if (helpWindow != nullptr)
    {
        helpWindow->clearContentComponent();   // the panel is the editor's
        helpWindow->setVisible (false);
        helpWindow.reset();
    }

    // The open state is recorded before close(), because after close the companion would report it
    // as closed.
    processor.analyserOpen.exchange (analyserCompanion.isOpen());
    analyserCompanion.close();
    analyserWindow.reset();

    // Read and saved under the slot lock: a state load on another thread cannot come between.
    processor.saveActiveSlot();
    // This comes last, so the link changes made in this editor reach the processor for the next
    // editor to load.
    pushLinksToProcessor();
}
