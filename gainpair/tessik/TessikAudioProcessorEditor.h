#pragma once

#include "gainpair/editor/PairEditorFrame.h"
#include "gainpair/tessik/TessikAudioProcessor.h"

#include <memory>

/*  Tessik's editor, on the pair's editor frame: a display-only compensation knob as its main knob
    (the inverse of the gain received from Lumora), the trim knob at the lower left, the read-outs
    of the received gain and of the total gain Tessik applies, the bypass button on the left with
    an LED that combines Tessik's bypass (its own switch or the host's) and Lumora's, the output
    meter on the right and status texts naming what is bypassed.

    Message thread only. It follows the processor by polling: the 16 ms timer reads its atomics
    and the parameters' raw values. The trim knob is bound to "trim" through an attachment; the
    compensation knob has none and is disabled, so it ignores every gesture. */
class TessikAudioProcessorEditor : public PairEditorFrame
{
public:
    explicit TessikAudioProcessorEditor (TessikAudioProcessor&);
    ~TessikAudioProcessorEditor() override;

    void resized() override;

    // The 16 ms tick: a loaded state, read-outs, compensation knob, status, meter, UI scale,
    // flow dots, repaint.
    void timerCallback() override;

private:
    juce::Colour bypassLedColour() override;
    void languageChanged (bool spanish) override;

    void addKnobs();

    TessikAudioProcessor& processor;

    KestrovanKnob compensationKnob;
    KestrovanKnob trimKnob;
    std::unique_ptr<juce::SliderParameterAttachment> trimAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessikAudioProcessorEditor)
};
