#pragma once

#include <juce_core/juce_core.h>

// Which plug-in of the pair an editor belongs to: it picks the texts, the title, the web page
// and the side of the meter.
enum class PairPlugin
{
    lumora,
    tessik
};

// The texts the pair's editors show, each in English and Spanish (PairTexts.cpp holds them side
// by side in one table; a text without a Spanish form reads the same in both languages).
enum class PairText
{
    // Both editors: the header, the read-out captions and the common tooltips.
    linkIdCaption,
    helpButton,
    gainCaption,
    compensationCaption,
    linkZoneTooltip,
    linkIdBoxTooltip,
    helpButtonTooltip,

    // Lumora's editor.
    lumoraTitleTooltip,
    lumoraBypassTooltip,
    gainKnobLabel,

    // Tessik's editor.
    tessikTitleTooltip,
    tessikBypassTooltip,
    compensationKnobLabel,
    compensationKnobTooltip,
    trimKnobLabel,

    // The status band: what is bypassed (Lumora's side, in both editors; the rest in Tessik's).
    gainBypassedStatus,
    trimBypassedStatus,
    compensationAndTrimBypassedStatus,
    allBypassedStatus
};

namespace PairTexts
{
    // A text in the language asked for.
    const char* text (PairText, bool spanish) noexcept;

    // The texts of one plug-in's editor: what the plug-in does (the title zone) and what its
    // bypass bypasses.
    const char* titleTooltip (PairPlugin, bool spanish) noexcept;
    const char* bypassTooltip (PairPlugin, bool spanish) noexcept;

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
}
