// Wendrax's editor: the links between control pairs (states, gestures, propagation, particles).
//
// Not built yet: every link state stays off, so no value is propagated, nothing is drawn and
// the processor's saved link states are left as they are. The steps below keep their places in
// the constructor, the timer and the painting; the indicators already show the (off) states.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "wendrax/editor/WendraxEditorLook.h"

void WendraxAudioProcessorEditor::loadLinkStates() {}
void WendraxAudioProcessorEditor::wireLinks() {}
void WendraxAudioProcessorEditor::initLinkFlows() {}
void WendraxAudioProcessorEditor::captureLinkLastValues() {}
void WendraxAudioProcessorEditor::pushLinksToProcessor() {}
void WendraxAudioProcessorEditor::tickLinkFlows() {}
void WendraxAudioProcessorEditor::toggleApGroupLink() {}
void WendraxAudioProcessorEditor::toggleApGroupInvertedLink() {}
void WendraxAudioProcessorEditor::mirrorLinkedToggle (int, bool, WXButton&, const char*) {}
void WendraxAudioProcessorEditor::paintLinkLayer (juce::Graphics&) {}

//==============================================================================
void WendraxAudioProcessorEditor::refreshKnobLinkIndicators()
{
    struct Row
    {
        KestrovanKnob& a;
        KestrovanKnob& b;
        int shown;
    };

    // The pan row stores the negation of what the user sees (its two ranges are mirrored).
    const Row rows[] = {
        { gainKnobL, gainKnobR, linkStates[0] },     { delayKnobL, delayKnobR, linkStates[1] },
        { apFreqKnobL, apFreqKnobR, linkStates[2] }, { apPhaseKnobL, apPhaseKnobR, linkStates[3] },
        { panKnobL, panKnobR, -linkStates[5] },      { midGainKnob, sideGainKnob, linkStates[6] },
        { asymmetryKnob, rotationKnob, linkStates[7] }, { apQKnobL, apQKnobR, linkStates[8] },
    };

    for (const auto& row : rows)
        for (auto* k : { &row.a, &row.b })
        {
            const bool linked = row.shown == 1, inverted = row.shown == -1;
            if (k->linked != linked || k->invertedLinked != inverted)
            {
                k->linked = linked;
                k->invertedLinked = inverted;
                k->repaint();
            }
        }
}

void WendraxAudioProcessorEditor::refreshButtonLinkColours()
{
    struct Row
    {
        WXButton& a;
        WXButton& b;
        int state;
    };

    const Row rows[] = {
        { polarityButtonL, polarityButtonR, linkStates[4] }, { muteButtonL, muteButtonR, linkStates[10] },
        { muteMidButton, muteSideButton, linkStates[11] },   { apOrderButtonL, apOrderButtonR, linkStates[9] },
    };

    for (const auto& row : rows)
    {
        const auto colour = row.state == 0  ? juce::Colour()
                          : row.state == -1 ? WendraxLook::violet
                                            : WendraxLook::gold;

        for (auto* b : { &row.a, &row.b })
            if (b->linkColour != colour)
            {
                b->linkColour = colour;
                b->repaint();
            }
    }
}

void WendraxAudioProcessorEditor::refreshGroupLinkButtons()
{
    const auto all = [this] (int state)
    {
        return linkStates[2] == state && linkStates[3] == state && linkStates[8] == state && linkStates[9] == state;
    };

    apLinkButton.setToggleState (all (1));
    apInvLinkButton.setToggleState (all (-1));
}
