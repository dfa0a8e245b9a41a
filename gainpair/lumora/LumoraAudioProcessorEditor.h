#pragma once

#include "gainpair/editor/PairEditorFrame.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <memory>

/*  Lumora's editor, on the pair's editor frame: the gain knob as its main knob, the read-outs of
    its own gain and of the compensation its Tessik applies, the bypass button on the right with a
    green LED that turns orange while the plug-in's own bypass or the host's is on, the input
    meter on the left and, while other Lumora instances share the Link ID, the role badge with the
    instance letter; a click on the badge claims the master role.

    Message thread only. It follows the processor by polling: the 16 ms timer reads its atomics
    and the parameters' raw values. The gain knob is bound to "gain" through an attachment; a
    slave's knob is dimmed and takes no mouse input, since the master moves its gain.
    The class spans two files: the editor itself, and the role badge with the letter. */
class LumoraAudioProcessorEditor : public PairEditorFrame
{
public:
    explicit LumoraAudioProcessorEditor (LumoraAudioProcessor&);
    ~LumoraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // The 16 ms tick: a loaded state, meter, read-outs, the knob's slave lock, status, letter,
    // UI scale, flow dots, then what changed is repainted.
    void timerCallback() override;

private:
    juce::Colour bypassLedColour() override;
    bool showsBypassed() const noexcept;

    void addGainKnob();
    void addLetterLabel();

    // The role badge and the letter (LumoraEditorBadge.cpp).
    void showRole (LinkRole);
    void paintBadge (juce::Graphics&);
    void paintCrown (juce::Graphics&, float scale);
    LinkRole badgeShown() const noexcept;   // alone: no badge
    void repaintBadgeIfChanged();

    LumoraAudioProcessor& processor;
    const std::atomic<float>* const gainValue = parameters.getRawParameterValue ("gain");   // read every tick

    juce::Label letterLabel;
    KestrovanKnob gainKnob;
    std::unique_ptr<juce::SliderParameterAttachment> gainAttachment;

    // Where the role badge is painted and clicked, and the badge last asked to be repainted.
    juce::Rectangle<float> badgeBounds;
    LinkRole askedBadge = LinkRole::alone;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumoraAudioProcessorEditor)
};
