// Wendrax's editor: construction and destruction.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "wendrax/editor/WendraxEditorLook.h"
#include "wendrax/editor/WendraxHelpText.h"

WendraxAudioProcessorEditor::WendraxAudioProcessorEditor (WendraxAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      apOrderButtonL ("1st", WendraxLook::gold),
      apOrderButtonR ("1st", WendraxLook::gold),
      apLinkButton ("Lnk", WendraxLook::gold),
      apInvLinkButton ("Lnk", WendraxLook::violet),
      polarityButtonL ("Polarity L", WendraxLook::gold),
      polarityButtonR ("Polarity R", WendraxLook::gold),
      muteButtonL ("Mute L", WendraxLook::leftChannel),
      muteMidButton ("Mute M", WendraxLook::gold),
      muteSideButton ("Mute S", WendraxLook::gold),
      muteButtonR ("Mute R", WendraxLook::rightChannel),
      monoButton ("Mono", WendraxLook::gold),
      bypassButton ("Bypass", WendraxLook::gold),
      graphicButton ("Graphic", WendraxLook::gold),
      slotButtonA ("A"),
      slotButtonB ("B"),
      slotButtonC ("C"),
      copyToAButton ("Copy A"),
      helpButton ("?"),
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
    applyInitialSize();

    loadLinkStates();

    setupKnobs();
    setupMeters();
    setupToggleButtons();
    setupHeaderButtons();

    rebuildAttachments();

    wireLinks();
    applyTextFunctionsAndSkews();

    startTimer (16);

    wireHelpPanel();

    addAndMakeVisible (bypassOverlay);
    bypassOverlay.setAlwaysOnTop (true);
    bypassOverlay.setInterceptsMouseClicks (false, false);

    // Reopens the analyser window as the user left it.
    if (processor.analyserOpen.load())
    {
        graphicButton.setToggleState (true);
        if (graphicButton.onToggle)
            graphicButton.onToggle (true);
    }

    captureLinkLastValues();

    isConstructed = true;
    applyInitialSize();
}

WendraxAudioProcessorEditor::~WendraxAudioProcessorEditor()
{
    stopTimer();

    if (tooltipWindow != nullptr)
    {
        tooltipWindow->setLookAndFeel (nullptr);
        tooltipWindow.reset();
    }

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

    processor.analyserOpen.exchange (analyserWindow != nullptr && analyserWindow->isVisible());
    analyserWindow.reset();

    // Read and saved under the slot lock: a state load on another thread cannot come between.
    processor.saveActiveSlot();
    pushLinksToProcessor();
}
