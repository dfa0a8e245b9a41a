#pragma once

#include "shared/widgets/KitColours.h"

// The colours of the pair's editors, beside the kit's own.
namespace PairColours
{
    const juce::Colour gold = KitColours::accent;           // Lumora's read-out, combo text, flow dots
    const juce::Colour violet = KitColours::violet;         // the compensation read-out, Tessik's dots
    const juce::Colour comboOutline = KitColours::outline;

    const juce::Colour linkIdText     { 0xff909090 };
    const juce::Colour captionText    { 0xffcccccc };
    const juce::Colour statusRed      { 0xffff3333 };
    const juce::Colour comboBackground { 0xff1a1a1a };

    // The space a host's view gives beyond the design's square.
    const juce::Colour hostMargin     { 0xff101010 };

    // The bypass LED: green while everything runs, orange while one side is bypassed, red
    // while both are (Tessik).
    const juce::Colour ledGreen       { 0xff6abf69 };
    const juce::Colour ledOrange      { 0xffff8800 };
    const juce::Colour ledRed = statusRed;

    // Lumora's role badge: a fill and a colour (outline, letter and the letter label's text)
    // per role, and the grey of the letter label while the instance has no role to show.
    const juce::Colour waitingFill    { 0xff2a2020 };
    const juce::Colour waiting        { 0xffcc2222 };
    const juce::Colour slaveFill      { 0xff1a2a1a };
    const juce::Colour slave = KitColours::ledGreen;
    const juce::Colour masterFill     { 0xff2a2210 };
    const juce::Colour master         { 0xffd4a017 };
    const juce::Colour letterText     { 0xff808080 };
}
