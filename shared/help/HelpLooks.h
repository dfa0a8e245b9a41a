#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the editors' header buttons ("?", the analyser and slot buttons, the pair's header
// zones): a flat rounded fill in the button's colour, darker while pressed, lighter under the
// mouse, without an outline. A fully transparent button colour draws nothing.
struct HeaderBtnLAF : public juce::LookAndFeel_V4
{
    void drawButtonBackground (juce::Graphics& g, juce::Button& button,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

    // The fill colour for a button colour in the given state (alpha unchanged).
    static juce::Colour fillColourFor (juce::Colour background, bool highlighted, bool down) noexcept;
};

// Colours of the header buttons drawn with HeaderBtnLAF: dark with light text at rest; an
// active one (Wendrax's current slot) gold with dark text.
namespace HeaderButtonColours
{
    const juce::Colour button     { 0xff2a2a2a };
    const juce::Colour text       { 0xffbbbbbb };
    const juce::Colour active     { 0xffdaa520 };
    const juce::Colour activeText { 0xff000000 };
}

// Look of the editors' tooltip windows: a small dark rounded box with light text of up to
// three lines. The tooltip window's size and placement stay the framework's.
struct SmallTooltipLAF : public juce::LookAndFeel_V4
{
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
};

// Paints the soft, downward-shadowed dark panel that sits behind a group of knobs, with a thin
// gold outline of the given opacity (0 ... 1, clamped).
void drawShadowedPanel (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, float outlineAlpha);
