#pragma once

#include <juce_graphics/juce_graphics.h>

// The named colours of the widget kit (knob and meter).
namespace KitColours
{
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
}
