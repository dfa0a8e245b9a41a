// The editor's texts in all three columns (construction, English, Spanish) and its tooltip window.
#include "EditorTestSupport.h"

using namespace edtest;

namespace
{
    // Selects how textOf reads a row: a knob's title, a button's caption, or the component's
    // tooltip.
    enum class Kind { label, caption, tooltip };

    // One control's text of one kind, given per column. Column 0 is what the editor shows right
    // after construction, column 1 is after switching to English, and column 2 is Spanish.
    struct TextRow
    {
        const char* id;
        Kind kind;
        const char* construction;
        const char* english;
        const char* spanish;
    };

    // Gesture help that follows the tooltip of every plain knob in English; the Spanish block
    // below is matched line for line.
    const char* const knobHints = "Shift + drag: Precision mode\nScroll wheel: Change value by steps\n"
                                  "Double click: Type value manually\nCtrl + double click: Reset to default";
    const char* const knobHintsEs = "Shift + arrastrar: Modo precision\nRueda del raton: Cambia el valor por pasos\n"
                                    "Doble click: Escribe el valor manualmente\nCtrl + doble click: Reinicia al valor predeterminado";
    // Link gestures that come after the knob help for linkable knobs, or directly after the lead
    // text for linkable buttons.
    const char* const linkHints = "Shift + double click: Link\nAlt + double click: Inverted link";
    const char* const linkHintsEs = "Shift + doble click: Enlace (Link)\nAlt + doble click: Enlace (Link) modo invertido";
    // The meters' whole tooltip in the two language columns; their construction tooltip is empty.
    const char* const meterHints = "Alt + right click: Settings\nShift + click: Hold peak value";
    const char* const meterHintsEs = "Alt + click derecho: Configuraciones\nShift + click: Sostenimiento del valor pico";

    // Joins the two texts with one newline, reading both as UTF-8 so accented bytes survive.
    juce::String join (const char* a, const char* b) { return juce::String::fromUTF8 (a) + "\n" + juce::String::fromUTF8 (b); }

    // The whole text of a row's column, blocks expanded.
    juce::String expand (const char* text)
    {
        // Whole-text tokens are tried first, then suffix tokens. "+<knob>" and "+<link>" are 7
        // characters and their "-es" forms 10, so "Mute L+<link>" expands to "Mute L", a newline,
        // then linkHints.
        const juce::String t = juce::String::fromUTF8 (text);
        if (t == "<linked>")    return join (knobHints, linkHints);
        if (t == "<linked-es>") return join (knobHintsEs, linkHintsEs);
        if (t == "<knob>")      return knobHints;
        if (t == "<knob-es>")   return knobHintsEs;
        if (t == "<meter>")     return meterHints;
        if (t == "<meter-es>")  return meterHintsEs;
        // These suffix checks cannot shadow one another: a text ending in "+<knob-es>" does not
        // end in "+<knob>", and a bare token such as "<knob>" ends in neither.
        if (t.endsWith ("+<knob>"))    return join (t.dropLastCharacters (7).toRawUTF8(), knobHints);
        if (t.endsWith ("+<knob-es>")) return join (t.dropLastCharacters (10).toRawUTF8(), knobHintsEs);
        if (t.endsWith ("+<link>"))    return join (t.dropLastCharacters (7).toRawUTF8(), linkHints);
        if (t.endsWith ("+<link-es>")) return join (t.dropLastCharacters (10).toRawUTF8(), linkHintsEs);
        // Anything without a token is expected exactly, including the empty construction tooltip
        // of the meters.
        return t;
    }

    // Built once on first use and shared by every test. One id may appear twice, once per kind,
    // such as gainKnobL's label and its tooltip.
    const std::vector<TextRow>& textRows()
    {
        // The construction and English columns often differ: "Invert L polarity" becomes "Invert
        // polarity L", "Intensity" becomes "Intens", and help texts are added. A switch to English
        // therefore never restores the construction texts.
        static const std::vector<TextRow> rows {
            // labels and captions
            { "apFreqKnobL", Kind::label, "Freq", "Freq", "Frec" },
            { "apFreqKnobR", Kind::label, "Freq", "Freq", "Frec" },
            { "monoFreqKnob", Kind::label, "Freq", "Freq", "Frec" },
            { "apPhaseKnobL", Kind::label, "Phase", "Phase", "Fase" },
            { "apPhaseKnobR", Kind::label, "Phase", "Phase", "Fase" },
            { "widthKnob", Kind::label, "Width", "Width", "Ancho" },
            { "asymmetryKnob", Kind::label, "Asymmetry", "Asymmetry", "Asimetria" },
            { "rotationKnob", Kind::label, "Rotation", "Rotation", "Rotacion" },
            { "monoIntensityKnob", Kind::label, "Intensity", "Intens", "Intens" },
            { "polarityButtonL", Kind::caption, "Polarity L", "Polarity L", "Polaridad L" },
            { "polarityButtonR", Kind::caption, "Polarity R", "Polarity R", "Polaridad R" },
            { "graphicButton", Kind::caption, "Graphic", "Graphic", "Grafico" },
            { "gainKnobL", Kind::label, "Gain", "Gain", "Gain" },
            { "trimOutKnob", Kind::label, "Trim Out", "Trim Out", "Trim Out" },
            { "apQKnobR", Kind::label, "Q", "Q", "Q" },
            { "apLinkButton", Kind::caption, "Lnk", "Lnk", "Lnk" },
            { "muteMidButton", Kind::caption, "Mute M", "Mute M", "Mute M" },
            { "bypassButton", Kind::caption, "Bypass", "Bypass", "Bypass" },
            { "copyToAButton", Kind::caption, "Copy A", "Copy A", "Copy A" },
            { "helpButton", Kind::caption, "?", "?", "?" },
            // tooltips
            { "gainKnobL", Kind::tooltip, "Gain L (-inf to +48 dB)", "<linked>", "<linked-es>" },
            { "gainKnobR", Kind::tooltip, "Gain R (-inf to +48 dB)", "<linked>", "<linked-es>" },
            { "panKnobL", Kind::tooltip, "Pan L (0=left, 100=right)", "<linked>", "<linked-es>" },
            { "panKnobR", Kind::tooltip, "Pan R (-100=left, 0=right)", "<linked>", "<linked-es>" },
            { "delayKnobL", Kind::tooltip, "Delay L (0-50 ms)", "<linked>", "<linked-es>" },
            { "delayKnobR", Kind::tooltip, "Delay R (0-50 ms)", "<linked>", "<linked-es>" },
            { "apFreqKnobL", Kind::tooltip, "All-pass freq L (1 Hz-20 kHz)", "<linked>", "<linked-es>" },
            { "apFreqKnobR", Kind::tooltip, "All-pass freq R (1 Hz-20 kHz)", "<linked>", "<linked-es>" },
            { "apPhaseKnobL", Kind::tooltip, "All-pass phase L (0-180 deg)", "<linked>", "<linked-es>" },
            { "apPhaseKnobR", Kind::tooltip, "All-pass phase R (0-180 deg)", "<linked>", "<linked-es>" },
            { "apQKnobL", Kind::tooltip, "All-pass Q L (0.1-20, 2nd order only)", "<linked>", "<linked-es>" },
            { "apQKnobR", Kind::tooltip, "All-pass Q R (0.1-20, 2nd order only)", "<linked>", "<linked-es>" },
            { "midGainKnob", Kind::tooltip, "Mid gain (-48 to +24 dB)", "<linked>", "<linked-es>" },
            { "sideGainKnob", Kind::tooltip, "Side gain (-48 to +24 dB)", "<linked>", "<linked-es>" },
            { "asymmetryKnob", Kind::tooltip, "Asymmetry (-90 to +90 deg)", "<linked>", "<linked-es>" },
            { "rotationKnob", Kind::tooltip, "Rotation (-45 to +45 deg)", "<linked>", "<linked-es>" },
            { "widthKnob", Kind::tooltip, "Stereo width (0%=mono, 100%=normal, 500%=max)", "<knob>", "<knob-es>" },
            { "trimOutKnob", Kind::tooltip, "Trim out (-48 to +24 dB)", "<knob>", "<knob-es>" },
            { "monoFreqKnob", Kind::tooltip, "Bass Mono: crossover frequency (10-4000 Hz)",
              "Bass Mono: crossover frequency (10-4000 Hz)+<knob>", "Bass Mono: frecuencia de cruce (10-4000 Hz)+<knob-es>" },
            { "monoIntensityKnob", Kind::tooltip, "Bass Mono: intensity (0%=off, 100%=full mono below freq)",
              "Bass Mono: intensity (0%=off, 100%=full mono below freq)+<knob>",
              "Bass Mono: intensidad (0%=off, 100%=mono total bajo freq)+<knob-es>" },
            { "apOrderButtonL", Kind::tooltip, "APF order: 1st (shelf) / 2nd (bell)",
              "APF order: 1st (shelf) / 2nd (bell)+<link>", "Orden APF: 1er (shelf) / 2do (bell)+<link-es>" },
            { "apOrderButtonR", Kind::tooltip, "APF order: 1st (shelf) / 2nd (bell)",
              "APF order: 1st (shelf) / 2nd (bell)+<link>", "Orden APF: 1er (shelf) / 2do (bell)+<link-es>" },
            { "apLinkButton", Kind::tooltip, "Link/Unlink all APF parameters (Freq, Phase, Q, Order)",
              "Link/Unlink all APF parameters (Freq, Phase, Q, Order)",
              "Enlazar/Desenlazar todos los par\xc3\xa1metros APF (Freq, Phase, Q, Orden)" },
            { "apInvLinkButton", Kind::tooltip, "Inverted link all APF parameters (Freq, Phase, Q, Order)",
              "Inverted link all APF parameters (Freq, Phase, Q, Order)",
              "Enlace invertido de todos los par\xc3\xa1metros APF (Freq, Phase, Q, Orden)" },
            { "polarityButtonL", Kind::tooltip, "Invert L polarity", "Invert polarity L+<link>", "Invertir polaridad L+<link-es>" },
            { "polarityButtonR", Kind::tooltip, "Invert R polarity", "Invert polarity R+<link>", "Invertir polaridad R+<link-es>" },
            { "muteButtonL", Kind::tooltip, "Mute L", "Mute L+<link>", "Silenciar L+<link-es>" },
            { "muteButtonR", Kind::tooltip, "Mute R", "Mute R+<link>", "Silenciar R+<link-es>" },
            { "muteMidButton", Kind::tooltip, "Mute Mid", "Mute mid+<link>", "Silenciar mid+<link-es>" },
            { "muteSideButton", Kind::tooltip, "Mute Side", "Mute side+<link>", "Silenciar side+<link-es>" },
            { "monoButton", Kind::tooltip, "Mono (L+R sum)", "Mono (L+R sum)", "Mono (suma L+R)" },
            { "bypassButton", Kind::tooltip, "Bypass", "Bypass", "Bypass" },
            { "graphicButton", Kind::tooltip, "Open/close Analyser", "Open/close analyser", "Abrir/cerrar analyser" },
            { "meterL", Kind::tooltip, "", "<meter>", "<meter-es>" },
            { "meterR", Kind::tooltip, "", "<meter>", "<meter-es>" },
            { "slotButtonA", Kind::tooltip, "Slot A", "Slot A", "Slot A" },
            { "slotButtonB", Kind::tooltip, "Slot B", "Slot B", "Slot B" },
            { "slotButtonC", Kind::tooltip, "Slot C", "Slot C", "Slot C" },
            { "copyToAButton", Kind::tooltip, "Copy current settings to slot A", "Copy current settings to slot A",
              "Copiar configuracion actual al slot A" },
            { "helpButton", Kind::tooltip, "Help & shortcuts", "Open help panel", "Abrir panel de ayuda" },
        };
        return rows;
    }

    // A label row must name a KestrovanKnob, because the reference dynamic_cast throws
    // std::bad_cast otherwise. Captions prefer WXButton's own text and fall back to juce::Button's
    // text for any other button.
    juce::String textOf (EditorRig& rig, const TextRow& row)
    {
        auto& c = rig.find (row.id);
        switch (row.kind)
        {
            case Kind::label:
                return dynamic_cast<KestrovanKnob&> (c).getTitle();
            case Kind::caption:
                if (auto* b = dynamic_cast<WXButton*> (&c))
                    return b->getText();
                return dynamic_cast<juce::Button&> (c).getButtonText();
            case Kind::tooltip:
                return tooltipOf (c);
        }
        // Reached only if a Kind value outside the three cases is passed; it also keeps every path
        // returning a value.
        return {};
    }

    // column indexes the row's three texts (0 construction, 1 English, 2 Spanish); a failure
    // message names the id, whether it is a tooltip, and the column.
    void expectColumn (EditorRig& rig, int column)
    {
        for (const auto& row : textRows())
        {
            const char* texts[] = { row.construction, row.english, row.spanish };
            // The expected side is expanded, so a row holding a token compares against the whole
            // assembled help text.
            EXPECT_EQ (textOf (rig, row), expand (texts[column]))
                << row.id << (row.kind == Kind::tooltip ? " tooltip" : " text") << ", column " << column;
        }
    }
}

TEST (EditorLanguage, EveryTextInAllThreeColumns)
{
    EditorRig rig;
    rig.open();
    expectColumn (rig, 0);

    // true selects Spanish, which is column 2.
    rig.editor->setLanguage (true);
    expectColumn (rig, 2);

    // Switching back gives the English column, not the construction one.
    rig.editor->setLanguage (false);
    expectColumn (rig, 1);
    // A round trip through Spanish must land on the same English texts, with nothing left over
    // from the Spanish ones.
    rig.editor->setLanguage (true);
    rig.editor->setLanguage (false);
    expectColumn (rig, 1);
}

TEST (EditorLanguage, ASavedSpanishLanguageIsAppliedAtConstructionWithoutWritingIt)
{
    EditorRig rig;
    // Set before open so the constructor finds it, as a saved state would provide.
    rig.processor->languageSpanish = true;
    rig.open();
    expectColumn (rig, 2);
    // Construction applies the saved language without writing the flag back.
    EXPECT_TRUE (rig.processor->languageSpanish.load());

    rig.editor->setLanguage (false);
    // setLanguage changes only the texts, so the stored flag stays Spanish.
    EXPECT_TRUE (rig.processor->languageSpanish.load());   // only the help panel's click writes it
}

//==============================================================================
TEST (EditorTooltips, OneTooltipWindowExactlyWhileTooltipsAreOn)
{
    EditorRig rig;
    rig.open();
    // Tooltips start off in this rig, so the editor owns no tooltip window.
    EXPECT_TRUE (tooltipWindowsOf (*rig.editor).empty());

    // Disabling with no window present must neither fail nor create one.
    rig.editor->setTooltipsEnabled (false);   // none to remove
    EXPECT_TRUE (tooltipWindowsOf (*rig.editor).empty());

    rig.editor->setTooltipsEnabled (true);
    const auto first = tooltipWindowsOf (*rig.editor);
    // Exactly one window, drawn with SmallTooltipLAF.
    ASSERT_EQ (first.size(), 1u);
    EXPECT_NE (dynamic_cast<SmallTooltipLAF*> (&first[0]->getLookAndFeel()), nullptr);

    // Enabling again keeps the same window object instead of adding a second one.
    rig.editor->setTooltipsEnabled (true);
    EXPECT_EQ (tooltipWindowsOf (*rig.editor), first);

    rig.editor->setTooltipsEnabled (false);
    EXPECT_TRUE (tooltipWindowsOf (*rig.editor).empty());
    // Like the language, the tooltip switch leaves the processor's stored flag alone.
    EXPECT_FALSE (rig.processor->tooltipsEnabled.load());   // only the help panel's click writes it

    // Saved on: the editor opens with its tooltip window.
    rig.close();
    // Set while no editor exists, so the next constructor reads it.
    rig.processor->tooltipsEnabled = true;
    rig.open();
    EXPECT_EQ (tooltipWindowsOf (*rig.editor).size(), 1u);
}
