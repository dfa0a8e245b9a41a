/*
 * Holds every editor text as an English and Spanish pair in one table indexed by PairText, and
 * builds each plug-in's help text from line arrays. A compile-time check keeps the table in enum
 * order, so text can index it directly. pick falls back to the English form where the Spanish
 * pointer is null. Titles, page addresses and signatures are plain literals outside the table and
 * read the same in both languages.
 */
#include "gainpair/editor/PairTexts.h"

namespace PairTexts
{
namespace
{
    // One text in both languages; both pointers refer to string literals with static storage.
    struct Bilingual
    {
        const char* english;
        const char* spanish;   // none: the same in both languages
    };

    // A null Spanish pointer marks a text shared by both languages, so pick must test against it
    // before use.
    constexpr const char* same = nullptr;

    // Carries its id only so that the compile-time check below can compare it with the entry's
    // position.
    struct Entry
    {
        PairText id;
        Bilingual text;
    };

    // Every text of the pair's editors, in the order of PairText.
    constexpr Entry texts[] = {
        { PairText::linkIdCaption, { "Link ID", same } },
        { PairText::helpButton, { "?", same } },
        { PairText::gainCaption, { "Lumora:", same } },
        { PairText::compensationCaption, { "Compensation:", "Compensacion:" } },
        { PairText::linkZoneTooltip, { "Connect plugins with the same ID", "Enlaza plugins con el mismo ID" } },
        { PairText::linkIdBoxTooltip, { "Connect all plugins with the same ID", "Enlaza todos los plugins con el mismo ID" } },
        { PairText::helpButtonTooltip, { "Open help panel", "Abrir panel de ayuda" } },

        { PairText::lumoraTitleTooltip, { "Input gain with automatic compensation", "Ganancia de entrada con compensacion automatica" } },
        { PairText::lumoraBypassTooltip, { "Bypasses gain and compensation", "Desactiva la ganancia y la compensacion" } },
        { PairText::gainKnobLabel, { "Gain", same } },

        { PairText::tessikTitleTooltip, { "Automatic gain compensation", "Compensacion automatica de ganancia" } },
        { PairText::tessikBypassTooltip, { "Bypasses trim and compensation", "Desactiva trim y compensacion" } },
        { PairText::compensationKnobLabel, { "Compensation", "Compensacion" } },
        { PairText::compensationKnobTooltip, { "Inverse compensation applied automatically", "Compensacion inversa aplicada automaticamente" } },
        { PairText::trimKnobLabel, { "Trim", same } },

        { PairText::gainBypassedStatus, { "Bypassed\nGain + Compensation", same } },
        { PairText::trimBypassedStatus, { "Bypassed\nTrim", same } },
        { PairText::compensationAndTrimBypassedStatus, { "Bypassed\nCompensation + Trim", same } },
        { PairText::allBypassedStatus, { "Bypassed\nGain + Compensation + Trim", same } },
    };

    // Evaluated at compile time: it turns false as soon as an entry's id differs from its index,
    // for example when two rows are swapped.
    constexpr bool inTheOrderOfTheirIds()
    {
        for (int i = 0; i < (int) std::size (texts); ++i)
            if ((int) texts[i].id != i)
                return false;
        return true;
    }

    // Fails the build when a PairText value gains no entry or the entries go out of order; the
    // size test relies on allBypassedStatus staying the last enumerator.
    static_assert (inTheOrderOfTheirIds() && std::size (texts) == (size_t) PairText::allBypassedStatus + 1,
                   "one entry per text, in the order of PairText");

    const char* pick (const Bilingual& t, bool spanish) noexcept
    {
        // A Spanish request for a text whose Spanish form is null gives the English text, so "Link
        // ID" reads the same in both languages.
        return spanish && t.spanish != same ? t.spanish : t.english;
    }

    // Takes the array by reference so that its size stays part of the type; each line gets its own
    // trailing line break, the last one included.
    template <size_t n>
    void appendLines (juce::String& text, const Bilingual (&lines)[n], bool spanish)
    {
        for (const auto& line : lines)
            text << pick (line, spanish) << "\n";
    }

    // The help texts, line by line.
    const Bilingual shortcutLines[] = {
        { "Shortcuts", "Atajos" },
        { "Shift + drag: Precision mode", "Shift + arrastrar: Modo precision" },
        { "Scroll wheel: Change value by steps", "Rueda del raton: Cambia el valor por pasos" },
        { "Double click: Type value manually", "Doble click: Escribe el valor manualmente" },
        { "Ctrl + double click: Reset to default", "Ctrl + doble click: Reinicia al valor predeterminado" },
        { "Alt + right click: Meter settings", "Alt + click derecho: Configuracion de medidores" },
        { "Shift + click: Hold peak value mode", "Shift + click: Activa el modo sostenimiento (Hold) del valor pico" },
    };

    // A help text is its plug-in's introduction, the shortcuts both share and its controls,
    // each block followed by an empty line, then the signature line.
    template <size_t intro, size_t controls>
    juce::String helpTextOf (const Bilingual (&introLines)[intro], const Bilingual (&controlLines)[controls],
                             const char* signature, bool spanish)
    {
        // For six intro lines, seven shortcut lines and six control lines, the result is those 19
        // lines, three empty lines between the blocks and before the signature, and the signature,
        // 23 lines in all, each ending with a line break.
        juce::String text;
        appendLines (text, introLines, spanish);
        text << "\n";
        appendLines (text, shortcutLines, spanish);
        text << "\n";
        appendLines (text, controlLines, spanish);
        text << "\n" << signature << "\n";
        return text;
    }

    const Bilingual lumoraIntro[] = {
        { "Lumora", same },
        { "Place Lumora before and Tessik after", "Coloca Lumora antes y Tessik despues" },
        { "any plugin in your chain.", "de cualquier plugin en tu cadena." },
        { "Lumora adjusts the input signal and Tessik", "Lumora ajusta la senal de entrada y Tessik" },
        { "automatically compensates the original level.", "compensa el nivel original automaticamente." },
        { "Both plugins must share the same Link ID.", "Ambos plugins deben compartir el mismo Link ID." },
    };

    const Bilingual lumoraControls[] = {
        { "Controls", "Controles" },
        { "Bypass: Bypasses gain and compensation", "Bypass: Desactiva ganancia y compensacion" },
        { "Link ID: Connect with Tessik plugin", "Link ID: Enlaza plugins con el mismo ID" },
        { "Master M/S: Controls all instances with same ID", "Maestro M/S: Controla todos del mismo ID" },
        { "Green slave: Receives values from Master", "Esclavo verde: Recibe valores del Maestro" },
        { "Red slave: Waiting for Master", "Esclavo rojo: En espera del Maestro" },
    };

    const Bilingual tessikIntro[] = {
        { "Tessik", same },
        { "Receives the gain value from the Lumora plugin", "Recibe el valor de ganancia del Lumora y aplica" },
        { "and automatically applies the inverse compensation.", "automaticamente la compensacion inversa." },
        { "The Trim knob adds fine adjustment on top.", "El knob Trim permite un ajuste fino adicional." },
        { "Both plugins must share the same Link ID.", "Ambos plugins deben compartir el mismo Link ID." },
    };

    const Bilingual tessikControls[] = {
        { "Controls", "Controles" },
        { "Trim: Fine output adjustment (-12 to +12 dB)", "Trim: Ajuste fino de salida (-12 a +12 dB)" },
        { "Bypass: Bypasses trim and compensation", "Bypass: Desactiva trim y compensacion" },
        { "Link ID: Connect with Lumora plugin", "Link ID: Enlaza plugins con el mismo ID" },
        { "Lumora: Value being compensated", "Lumora: Valor que se compensa" },
        { "Compensation: Final gain applied to the signal", "Compensation: Ganancia total aplicada a la senal" },
    };
}

const char* text (PairText id, bool spanish) noexcept
{
    // Indexes the table by the enum's value, which the compile-time check above ties to the entry
    // carrying the same id.
    return pick (texts[(size_t) id].text, spanish);
}

const char* titleTooltip (PairPlugin plugin, bool spanish) noexcept
{
    // Any value other than PairPlugin::lumora selects the tessik texts; bypassTooltip below makes
    // the same choice.
    return text (plugin == PairPlugin::lumora ? PairText::lumoraTitleTooltip : PairText::tessikTitleTooltip, spanish);
}

const char* bypassTooltip (PairPlugin plugin, bool spanish) noexcept
{
    return text (plugin == PairPlugin::lumora ? PairText::lumoraBypassTooltip : PairText::tessikBypassTooltip, spanish);
}

const char* title (PairPlugin plugin) noexcept
{
    // Not taken from the table: the painted title has no Spanish form.
    return plugin == PairPlugin::lumora ? "Lumora" : "Tessik";
}

const char* makerPage() noexcept
{
    return "https://kestrovane.com";
}

// Returns one of two constant literals, so the pointer stays valid for the program's whole life.
const char* productPage (PairPlugin plugin) noexcept
{
    return plugin == PairPlugin::lumora ? "https://kestrovane.com/lumora" : "https://kestrovane.com/tessik";
}

juce::String helpText (PairPlugin plugin, bool spanish)
{
    // The signature passed here is the one line added verbatim, with no Spanish form.
    return plugin == PairPlugin::lumora
        ? helpTextOf (lumoraIntro, lumoraControls, "Kestrovane - Lumora v2.0.0", spanish)
        : helpTextOf (tessikIntro, tessikControls, "Kestrovane - Tessik v2.0.0", spanish);
}

juce::String logoTooltip (PairPlugin plugin)
{
    // Joins the two addresses with one line break and adds none after the last; the language never
    // enters.
    return juce::String (makerPage()) + "\n" + productPage (plugin);
}
}
