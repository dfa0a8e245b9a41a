#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The small rounded on/off button of Wendrax's editor. It keeps its own state and is bound to no
// parameter: the editor writes parameters from its callbacks and follows them with
// setToggleState. A plain click (any mouse button, with or without ctrl) toggles it; shift or
// alt with a double click are link gestures that never toggle it. The caption of an unlit
// button shows the pair's link colour (gold linked, violet inverted) when one is set.
class WXButton : public juce::Component,
                 public juce::TooltipClient
{
public:
    WXButton (const juce::String& text, juce::Colour onColour);
    ~WXButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::String getTooltip() override;

    // Sets the lit state, repainting when it changes; never calls onToggle.
    void setToggleState (bool shouldBeOn);
    bool getToggleState() const noexcept { return isOn; }

    void setTooltip (const juce::String& newTooltip);

    // Replaces the caption, repainting when it changes.
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    // Height of the caption font for a button of the given height: 0.42 h within 9 ... 13 px.
    static float fontHeightFor (float buttonHeight) noexcept;

    std::function<void (bool)> onToggle;          // after a plain click, with the new state
    std::function<void()> onLinkToggle;           // shift + double click
    std::function<void()> onInvertedLinkToggle;   // alt + double click
    juce::Colour onColour;
    juce::Colour linkColour { 0x00000000 };       // used while unlit when fully opaque; repaint after writing

private:
    juce::String text;
    juce::String tooltip;
    bool isOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WXButton)
};
