#pragma once

#include "shared/maths/Rounding.h"

#include <juce_graphics/juce_graphics.h>

// Every colour of the widget kit: the knob, the meter, the meter's settings panel and the flow
// particles. Paint code
// takes its colours from here and writes none of its own.
namespace KitColours
{
    // The named palette, shared by the knob and the meter.
    const juce::Colour knobTrack       { 0xff4a4a4a };
    const juce::Colour accent          { 0xffdaa520 };
    const juce::Colour accentGlow      { 0x33daa520 };
    const juce::Colour violet          { 0xff9b59b6 };
    const juce::Colour knobBody        { 0xff444444 };
    const juce::Colour linkedBody      { 0xffb8860b };
    const juce::Colour invertedBody    { 0xff7d3c98 };
    const juce::Colour idleGrey        { 0xff606060 };
    const juce::Colour valueText       { 0xffeeeeee };
    const juce::Colour knobLabel       { 0xffbbbbbb };
    const juce::Colour meterLabel      { 0xff666666 };
    const juce::Colour outline         { 0xff3a3a3a };
    const juce::Colour meterBackground { 0xff161616 };
    const juce::Colour ledGreen        { 0xff4caf50 };
    const juce::Colour ledAmber        { 0xfff9a825 };
    const juce::Colour ledOrange       { 0xffef6c00 };
    const juce::Colour clipRed         { 0xffe53935 };

    // Knob: the body's shading (each gradient runs from or to transparent), the reset flash
    // and the in-place value editor.
    const juce::Colour bodyShade        { 0x99000000 };
    const juce::Colour bodyHighlight    { 0x58ffffff };
    const juce::Colour bodyVignette     { 0x55000000 };
    const juce::Colour resetFlash       = juce::Colours::white;
    const juce::Colour editorBackground { 0xff1a1a1a };

    // Meter: the LED column, the hold line, the scale and the read-out.
    const juce::Colour ledBackground      { 0xff0f0f0f };
    const juce::Colour ledSeparator       { 0xff2a2a2a };
    const juce::Colour rmsSegment         { 0xff454545 };
    const juce::Colour holdLine           = juce::Colours::white;
    const juce::Colour scaleTick          { 0xff555555 };
    const juce::Colour scaleText          { 0xffaaaaaa };
    const juce::Colour readoutText        { 0xffe0e0e0 };
    const juce::Colour readoutOutline     { 0xff2a2a2a };  // no hold line shown
    const juce::Colour readoutHeldOutline { 0xff3a3a3a };  // a hold line is shown
    const juce::Colour accentFrame        { 0x99daa520 };  // read-out in hold mode, settings panel

    // Meter settings panel: its frame, its small knobs and their texts, the close button.
    const juce::Colour panelBackground    { 0xf0161616 };
    const juce::Colour panelKnobTrack     { 0xff3a3a3a };
    const juce::Colour panelKnobLight     { 0xff3c3c3c };
    const juce::Colour panelKnobDark      { 0xff161616 };
    const juce::Colour panelKnobRim       { 0xff505050 };
    const juce::Colour panelValueText     { 0xffaaaaaa };
    const juce::Colour panelEditBackground { 0xff161616 };
    const juce::Colour panelLabel         { 0xff888888 };
    const juce::Colour closeButton        { 0xff2a2a2a };
    const juce::Colour closeButtonText    { 0xff888888 };
    const juce::Colour closeButtonOutline { 0xff3a3a3a };

    // Flow particles (Wendrax's link lines, the pair's flow dots): the white core of a head.
    const juce::Colour particleCore { 0x8cffffff };

    // The alpha byte of a float as the framework's colour routines compute it: 0 up to 0, 255
    // from 1, else rounded to the nearest with halves to even (0.9 gives 230, 0.7 gives 178).
    inline juce::uint8 alphaOf (float x) noexcept
    {
        if (! (x > 0.0f))
            return 0;
        if (x >= 1.0f)
            return 255;
        return (juce::uint8) roundHalfEven ((double) (x * 255.0f));
    }
}
