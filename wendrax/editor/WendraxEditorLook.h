#pragma once

#include "shared/help/HelpLooks.h"
#include "shared/widgets/KitColours.h"

// Colours of Wendrax's editor beyond the kit's (used by the editor's files only).
namespace WendraxLook
{
    inline const juce::Colour& gold = KitColours::accent;
    inline const juce::Colour& violet = KitColours::violet;
    const juce::Colour leftChannel   { 0xff5599ff };    // "L" and "Mute L"
    const juce::Colour rightChannel  { 0xffff6666 };    // "R" and "Mute R"
    const juce::Colour orderInactive { 0xff666666 };    // an all-pass order button while its phase is off
    const juce::Colour divider       { 0xff3a3a3a };
    const juce::Colour lowerArea     { 0xff242424 };
    const juce::Colour separator     { 0x80b8860b };
    const juce::Colour bypassTint    { 0x88333333 };

    // The header buttons: slot buttons light the active slot; "Copy A" and "?" stay inactive.
    const juce::Colour headerButton       = HeaderButtonColours::button;
    const juce::Colour headerButtonText   = HeaderButtonColours::text;
    const juce::Colour headerButtonActive = HeaderButtonColours::active;
    const juce::Colour headerButtonDark   = HeaderButtonColours::activeText;
}
