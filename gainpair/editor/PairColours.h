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

    // The bypass LED: green while everything runs, orange while one side is bypassed, red
    // while both are (Tessik).
    const juce::Colour ledGreen       { 0xff6abf69 };
    const juce::Colour ledOrange      { 0xffff8800 };
    const juce::Colour ledRed = statusRed;
}
