#pragma once

#include "shared/widgets/KitColours.h"

// The analyser window's colours: the kit's where the analyser shares them, its own otherwise.
namespace AnalyserColours
{
    const juce::Colour gold = KitColours::accent;             // texts, markers, output dots
    const juce::Colour darkGold = KitColours::linkedBody;     // lit mode and window buttons, title line
    const juce::Colour violet = KitColours::violet;           // rotation line
    const juce::Colour green = KitColours::ledGreen;          // correlation toward +1
    const juce::Colour red = KitColours::clipRed;             // correlation toward -1

    const juce::Colour windowBackground { 0xff242424 };
    const juce::Colour rootBackground { 0xff1a1a1a };
    const juce::Colour columnBackground { 0xff222222 };
    const juce::Colour columnEdge = KitColours::outline;      // the column's left edge

    const juce::Colour logoTop { 0xffe2b953 };
    const juce::Colour logoBottom { 0xff9b7516 };
    const juce::Colour logoText = juce::Colours::black.withAlpha ((juce::uint8) 0x99);
    const juce::Colour titleText { 0xffe0e0e0 };

    const juce::Colour buttonOff { 0xff2a2a2a };
    const juce::Colour buttonTextOff { 0xffaaaaaa };
    const juce::Colour buttonTextOn { 0xff000000 };
    const juce::Colour sectionText { 0xffaaaaaa };

    const juce::Colour panelFill { 0xff1a1a1a };              // scope and bar boxes
    const juce::Colour panelOutline { 0xff2e2e2e };
    const juce::Colour grid = panelOutline.brighter (0.3f);   // ff5e5e5e
    const juce::Colour baseline = grid.brighter (0.2f);       // ff787878
    const juce::Colour inputDots { 0xffbbbbbb };
    const juce::Colour outputDots = gold;
    const juce::Colour triangleFill { 0xff7b3dc8 };
    const juce::Colour panBarBackground { 0xff505050 };
    const juce::Colour barShade { 0xaa000000 };
}
