#pragma once

#include <juce_core/juce_core.h>

// Which plug-in of the pair an editor belongs to: it picks the texts, the title, the web page
// and the side of the meter.
enum class PairPlugin
{
    lumora,
    tessik
};

// Every text the pair's editor frame shows, in English and Spanish, and the tooltips each editor
// gives its title zone and bypass button. Texts of one editor's own controls (Tessik's
// compensation knob) are that editor's.
namespace PairTexts
{
    // The painted title: "Lumora" or "Tessik".
    const char* title (PairPlugin) noexcept;

    // The maker's two web pages: the maker's home and the plug-in's product page, which a click
    // on the logo opens. Constant addresses: the platform's launcher hands them to a shell.
    const char* makerPage() noexcept;
    const char* productPage (PairPlugin) noexcept;

    // The plug-in's help text: its lines joined with line breaks, ending with a line break.
    juce::String helpText (PairPlugin, bool spanish);

    // The logo zone's tooltip: both web pages, one per line (the same in both languages).
    juce::String logoTooltip (PairPlugin);

    juce::String linkZoneTooltip (bool spanish);
    juce::String linkIdBoxTooltip (bool spanish);
    juce::String adjustableKnobTooltip (bool spanish);
    juce::String meterTooltip (bool spanish);
    juce::String helpButtonTooltip (bool spanish);
    juce::String compensationCaption (bool spanish);

    // What the plug-in does (the title zone) and what its bypass bypasses.
    juce::String titleTooltip (PairPlugin, bool spanish);
    juce::String bypassTooltip (PairPlugin, bool spanish);

    // Captions and read-outs that do not change with the language.
    inline constexpr const char* gainCaption = "Lumora:";
    inline constexpr const char* linkIdCaption = "Link ID";
    inline constexpr const char* helpButtonText = "?";

    // The status band while Lumora's side is bypassed (in both editors).
    inline constexpr const char* gainBypassedStatus = "Bypassed\nGain + Compensation";
}
