// Wendrax's editor: the table of its controls' texts (construction, English and Spanish side by
// side), the language switch, tooltips, the help panel's two toggles and the meters' shared
// settings.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/help/HoverTooltipWindow.h"
#include "shared/widgets/GestureHints.h"

#include <array>
#include <type_traits>
#include <variant>

namespace
{
    using Editor = WendraxAudioProcessorEditor;

    // The tooltips' shared blocks of hints, one line each.
    enum class Hints { none, knob, link, linkedKnob, meter };

    // Each block of hints in one language, indexed by Hints.
    std::array<juce::String, 5> hintsIn (bool spanish)
    {
        // Two lines in each language. Button rows use this block alone, and linked knob rows
        // append it after the knob gestures.
        const auto* link = spanish ? "Shift + doble click: Enlace (Link)\nAlt + doble click: Enlace (Link) modo invertido"
                                   : "Shift + double click: Link\nAlt + double click: Inverted link";

        // The none entry stays an empty string, which setLanguage reads as no hints. The size of
        // five matches the five Hints values used as indices.
        std::array<juce::String, 5> blocks;
        blocks[(size_t) Hints::knob] = GestureHints::knob (spanish);
        blocks[(size_t) Hints::link] = link;
        // linkedKnob is the knob gestures, a newline, then the link gestures, built from the two
        // entries above so it always matches them.
        blocks[(size_t) Hints::linkedKnob] = blocks[(size_t) Hints::knob] + "\n" + blocks[(size_t) Hints::link];
        blocks[(size_t) Hints::meter] = GestureHints::meter (spanish);
        return blocks;
    }

    // setText tells only tooltip apart. Label and caption both go to the control's own text
    // setter, chosen by the control's type.
    enum class Part { label, caption, tooltip };
}

// One text of one control. A missing construction text is not set by the constructor; a
// missing English one is left alone by the language switch. The switch appends the row's
// hints on lines of their own. Texts with accents are UTF-8.
struct WendraxAudioProcessorEditor::TextRow
{
    // A pointer to one member of the editor, of one of four control types. The table can therefore
    // be built once without an editor and applied to any editor through setText.
    std::variant<KestrovanKnob Editor::*, WXButton Editor::*, juce::TextButton Editor::*, KestrovanMeter Editor::*> control;
    Part part;
    // Set once by applyConstructionTexts; a null text skips the row there.
    const char* construction;
    // Null keeps the row out of setLanguage. An empty string sets only the hints, as in the meter
    // tooltips, whose construction text is null.
    const char* english;
    // Used in place of english when switching to Spanish; every row in the table with an english
    // text gives one too.
    const char* spanish;
    // Hints::none indexes the empty block, so the text is set without an added line.
    Hints hints = Hints::none;
};

// Built once on the first call as a function-local static and returned by reference for the rest
// of the program; callers apply the rows in this order.
const std::vector<WendraxAudioProcessorEditor::TextRow>& WendraxAudioProcessorEditor::textRows()
{
    using E = WendraxAudioProcessorEditor;
    constexpr auto label = Part::label, caption = Part::caption, tooltip = Part::tooltip;

    // A row whose English text is its construction text.
    const auto asBuilt = [] (auto control, Part part, const char* text, const char* spanish, Hints hints = Hints::none)
    {
        // construction and english point to the same text, so the constructor and the English
        // switch set the same string.
        return TextRow { control, part, text, text, spanish, hints };
    };

    // For example, monoIntensityKnob is built with Intensity, but any call of setLanguage, in
    // either language, turns its label into Intens. Rows such as gainKnobL, with a null english,
    // keep their construction label in both languages.
    static const std::vector<TextRow> rows {
        // Knob labels and meter captions.
        { &E::gainKnobL,         label, "Gain",      nullptr,     nullptr },
        { &E::panKnobL,          label, "Pan",       nullptr,     nullptr },
        { &E::delayKnobL,        label, "Delay",     nullptr,     nullptr },
        asBuilt (&E::apFreqKnobL,    label, "Freq",      "Frec"),
        asBuilt (&E::apPhaseKnobL,   label, "Phase",     "Fase"),
        { &E::apQKnobL,          label, "Q",         nullptr,     nullptr },
        { &E::gainKnobR,         label, "Gain",      nullptr,     nullptr },
        { &E::panKnobR,          label, "Pan",       nullptr,     nullptr },
        { &E::delayKnobR,        label, "Delay",     nullptr,     nullptr },
        asBuilt (&E::apFreqKnobR,    label, "Freq",      "Frec"),
        asBuilt (&E::apPhaseKnobR,   label, "Phase",     "Fase"),
        { &E::apQKnobR,          label, "Q",         nullptr,     nullptr },
        asBuilt (&E::widthKnob,      label, "Width",     "Ancho"),
        asBuilt (&E::asymmetryKnob,  label, "Asymmetry", "Asimetria"),
        asBuilt (&E::rotationKnob,   label, "Rotation",  "Rotacion"),
        { &E::trimOutKnob,       label, "Trim Out",  nullptr,     nullptr },
        { &E::midGainKnob,       label, "Mid",       nullptr,     nullptr },
        { &E::sideGainKnob,      label, "Side",      nullptr,     nullptr },
        asBuilt (&E::monoFreqKnob,   label, "Freq",      "Frec"),
        { &E::monoIntensityKnob, label, "Intensity", "Intens",    "Intens" },
        { &E::meterL,            label, "L",         nullptr,     nullptr },
        { &E::meterR,            label, "R",         nullptr,     nullptr },

        // Button captions (the order buttons' "1st" and "2nd" then follow the parameter).
        { &E::apOrderButtonL,  caption, "1st",        nullptr,      nullptr },
        { &E::apOrderButtonR,  caption, "1st",        nullptr,      nullptr },
        { &E::apLinkButton,    caption, "Lnk",        nullptr,      nullptr },
        { &E::apInvLinkButton, caption, "Lnk",        nullptr,      nullptr },
        asBuilt (&E::polarityButtonL, caption, "Polarity L", "Polaridad L"),
        asBuilt (&E::polarityButtonR, caption, "Polarity R", "Polaridad R"),
        { &E::muteButtonL,     caption, "Mute L",     nullptr,      nullptr },
        { &E::muteMidButton,   caption, "Mute M",     nullptr,      nullptr },
        { &E::muteSideButton,  caption, "Mute S",     nullptr,      nullptr },
        { &E::muteButtonR,     caption, "Mute R",     nullptr,      nullptr },
        { &E::monoButton,      caption, "Mono",       nullptr,      nullptr },
        { &E::bypassButton,    caption, "Bypass",     nullptr,      nullptr },
        asBuilt (&E::graphicButton, caption, "Graphic", "Grafico"),
        { &E::slotButtonA,     caption, "A",          nullptr,      nullptr },
        { &E::slotButtonB,     caption, "B",          nullptr,      nullptr },
        { &E::slotButtonC,     caption, "C",          nullptr,      nullptr },
        { &E::copyToAButton,   caption, "Copy A",     nullptr,      nullptr },
        { &E::helpButton,      caption, "?",          nullptr,      nullptr },

        // Tooltips: the constructor's, then the language switch's.
        { &E::gainKnobL,    tooltip, "Gain L (-inf to +48 dB)",               "", "", Hints::linkedKnob },
        { &E::panKnobL,     tooltip, "Pan L (0=left, 100=right)",             "", "", Hints::linkedKnob },
        { &E::delayKnobL,   tooltip, "Delay L (0-50 ms)",                     "", "", Hints::linkedKnob },
        { &E::apFreqKnobL,  tooltip, "All-pass freq L (1 Hz-20 kHz)",         "", "", Hints::linkedKnob },
        { &E::apPhaseKnobL, tooltip, "All-pass phase L (0-180 deg)",          "", "", Hints::linkedKnob },
        { &E::apQKnobL,     tooltip, "All-pass Q L (0.1-20, 2nd order only)", "", "", Hints::linkedKnob },
        { &E::gainKnobR,    tooltip, "Gain R (-inf to +48 dB)",               "", "", Hints::linkedKnob },
        { &E::panKnobR,     tooltip, "Pan R (-100=left, 0=right)",            "", "", Hints::linkedKnob },
        { &E::delayKnobR,   tooltip, "Delay R (0-50 ms)",                     "", "", Hints::linkedKnob },
        { &E::apFreqKnobR,  tooltip, "All-pass freq R (1 Hz-20 kHz)",         "", "", Hints::linkedKnob },
        { &E::apPhaseKnobR, tooltip, "All-pass phase R (0-180 deg)",          "", "", Hints::linkedKnob },
        { &E::apQKnobR,     tooltip, "All-pass Q R (0.1-20, 2nd order only)", "", "", Hints::linkedKnob },
        { &E::widthKnob,    tooltip, "Stereo width (0%=mono, 100%=normal, 500%=max)", "", "", Hints::knob },
        { &E::asymmetryKnob, tooltip, "Asymmetry (-90 to +90 deg)",           "", "", Hints::linkedKnob },
        { &E::rotationKnob, tooltip, "Rotation (-45 to +45 deg)",             "", "", Hints::linkedKnob },
        { &E::trimOutKnob,  tooltip, "Trim out (-48 to +24 dB)",              "", "", Hints::knob },
        { &E::midGainKnob,  tooltip, "Mid gain (-48 to +24 dB)",              "", "", Hints::linkedKnob },
        { &E::sideGainKnob, tooltip, "Side gain (-48 to +24 dB)",             "", "", Hints::linkedKnob },
        asBuilt (&E::monoFreqKnob, tooltip, "Bass Mono: crossover frequency (10-4000 Hz)",
                 "Bass Mono: frecuencia de cruce (10-4000 Hz)", Hints::knob),
        asBuilt (&E::monoIntensityKnob, tooltip, "Bass Mono: intensity (0%=off, 100%=full mono below freq)",
                 "Bass Mono: intensidad (0%=off, 100%=mono total bajo freq)", Hints::knob),
        asBuilt (&E::apOrderButtonL, tooltip, "APF order: 1st (shelf) / 2nd (bell)",
                 "Orden APF: 1er (shelf) / 2do (bell)", Hints::link),
        asBuilt (&E::apOrderButtonR, tooltip, "APF order: 1st (shelf) / 2nd (bell)",
                 "Orden APF: 1er (shelf) / 2do (bell)", Hints::link),
        asBuilt (&E::apLinkButton, tooltip, "Link/Unlink all APF parameters (Freq, Phase, Q, Order)",
                 "Enlazar/Desenlazar todos los par\xc3\xa1metros APF (Freq, Phase, Q, Orden)"),
        asBuilt (&E::apInvLinkButton, tooltip, "Inverted link all APF parameters (Freq, Phase, Q, Order)",
                 "Enlace invertido de todos los par\xc3\xa1metros APF (Freq, Phase, Q, Orden)"),
        { &E::polarityButtonL, tooltip, "Invert L polarity", "Invert polarity L", "Invertir polaridad L", Hints::link },
        { &E::polarityButtonR, tooltip, "Invert R polarity", "Invert polarity R", "Invertir polaridad R", Hints::link },
        asBuilt (&E::muteButtonL,   tooltip, "Mute L",         "Silenciar L", Hints::link),
        asBuilt (&E::muteButtonR,   tooltip, "Mute R",         "Silenciar R", Hints::link),
        { &E::muteMidButton,   tooltip, "Mute Mid",          "Mute mid",          "Silenciar mid",        Hints::link },
        { &E::muteSideButton,  tooltip, "Mute Side",         "Mute side",         "Silenciar side",       Hints::link },
        asBuilt (&E::monoButton,    tooltip, "Mono (L+R sum)", "Mono (suma L+R)"),
        asBuilt (&E::bypassButton,  tooltip, "Bypass",         "Bypass"),
        { &E::graphicButton,   tooltip, "Open/close Analyser", "Open/close analyser", "Abrir/cerrar analyser" },
        { &E::meterL,          tooltip, nullptr,             "",                  "",                     Hints::meter },
        { &E::meterR,          tooltip, nullptr,             "",                  "",                     Hints::meter },
        asBuilt (&E::slotButtonA,   tooltip, "Slot A",         "Slot A"),
        asBuilt (&E::slotButtonB,   tooltip, "Slot B",         "Slot B"),
        asBuilt (&E::slotButtonC,   tooltip, "Slot C",         "Slot C"),
        asBuilt (&E::copyToAButton, tooltip, "Copy current settings to slot A",
                 "Copiar configuracion actual al slot A"),
        { &E::helpButton,      tooltip, "Help & shortcuts",  "Open help panel",   "Abrir panel de ayuda" },
    };
    return rows;
}

namespace
{
    // Row is a template parameter here; only its part and control are read.
    template <typename Row>
    void setText (Editor& editor, const Row& row, const juce::String& text)
    {
        // std::visit calls the lambda with the member pointer of the active type, so each of the
        // four instantiations resolves its constexpr branches at compile time.
        std::visit ([&] (auto member)
        {
            // Applies the member pointer to this editor to reach the actual control.
            auto& control = editor.*member;
            using Control = std::decay_t<decltype (control)>;

            // The tooltip test is a runtime check made first, so tooltip rows of any type go to
            // setTooltip. Otherwise a WXButton gets setText, a TextButton its name and caption,
            // and knobs and meters setLabel.
            if (row.part == Part::tooltip)
                control.setTooltip (text);
            else if constexpr (std::is_same_v<Control, WXButton>)
                control.setText (text);
            else if constexpr (std::is_same_v<Control, juce::TextButton>)
            {
                // The component's name is kept equal to the caption, as well as the shown text.
                control.setName (text);
                control.setButtonText (text);
            }
            else
                control.setLabel (text);
        }, row.control);
    }
}

void WendraxAudioProcessorEditor::applyConstructionTexts()
{
    // fromUTF8 reads the escaped accents correctly. Rows with a null construction text, such as
    // the meter tooltips, are left as the controls were made.
    for (const auto& row : textRows())
        if (row.construction != nullptr)
            setText (*this, row, juce::String::fromUTF8 (row.construction));
}

void WendraxAudioProcessorEditor::setLanguage (bool spanish)
{
    isSpanish = spanish;
    // The help panel and any open help or analyser window follow the switch; a window that does
    // not exist now is not told.
    helpPanel.showLanguage (spanish);

    if (helpWindow != nullptr)
        helpWindow->setLanguage (spanish);
    if (analyserWindow != nullptr)
        analyserWindow->setLanguage (spanish);

    // The hint blocks are built once per switch and shared by all rows.
    const auto blocks = hintsIn (spanish);

    for (const auto& row : textRows())
    {
        // Rows without an english text, such as most knob labels, keep whatever the constructor
        // set.
        if (row.english == nullptr)
            continue;

        const auto lead = juce::String::fromUTF8 (spanish ? row.spanish : row.english);
        // row.hints indexes the block; Hints::none gives the empty string.
        const auto& hints = blocks[(size_t) row.hints];
        // Empty hints leave the lead alone, an empty lead leaves the hints alone, and otherwise
        // the two are joined by a newline. muteButtonL in Spanish becomes its Spanish text, a
        // newline, then the two link lines.
        setText (*this, row, hints.isEmpty() ? lead : (lead.isEmpty() ? hints : lead + "\n" + hints));
    }
}

void WendraxAudioProcessorEditor::setTooltipsEnabled (bool on)
{
    // Stored even when no window is made, so the choice can be applied once the editor is back on
    // screen.
    tooltipsOn = on;

    // The framework's tooltip window polls the mouse several times a second for as long as it
    // exists: none while the editor is not on screen. It comes back with the editor.
    if (! on || pace.isSlowed())
    {
        if (tooltipWindow != nullptr)
        {
            // The look and feel is detached from the window before the window is destroyed.
            tooltipWindow->setLookAndFeel (nullptr);
            tooltipWindow.reset();
        }
        // Turning tooltips off, or being off screen, ends here with no tooltip window at all; a
        // repeated call finds nothing to delete.
        return;
    }

    // Made only when missing, so calling again with tooltips on keeps the existing window.
    if (tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<HoverTooltipWindow> (this, 500);
        // The window takes its look from the editor's own tooltipLAF member.
        tooltipWindow->setLookAndFeel (&tooltipLAF);
    }
}

// Any change reported by either meter is applied to both through this method.
void WendraxAudioProcessorEditor::applyMeterSettings (float attackMs, float releaseMs, float rmsWindowMs, float brightness)
{
    // Both meters alike; applying a change does not call back.
    for (auto* m : { &meterL, &meterR })
    {
        // The callback is cleared before applySettings, so a report from within it cannot re-enter
        // this method. It is installed again only after both meters are updated.
        m->onSettingsChanged = nullptr;
        m->applySettings (attackMs, releaseMs, rmsWindowMs, brightness);
        m->repaint();
    }

    // Reinstalled on both meters, so the next change from either one runs this method again.
    for (auto* m : { &meterL, &meterR })
        m->onSettingsChanged = [this] (float a, float r, float w, float b) { applyMeterSettings (a, r, w, b); };
}

//==============================================================================
void WendraxAudioProcessorEditor::wireHelpPanel()
{
    // Both toggles go through handlers that apply the change and then store it in the processor.
    helpPanel.onTooltipsChanged = [this] (bool on) { onTooltipsToggled (on); };
    helpPanel.onLanguageChanged = [this] (bool spanish) { onLanguageToggled (spanish); };

    // The stored language is restored at construction. Only Spanish needs a step here; otherwise
    // the texts set at construction stand.
    if (processor.languageSpanish.load())
    {
        helpPanel.showLanguage (true);
        // The toggle's caption is set here directly, in addition to the showLanguage call above.
        helpPanel.tooltipsToggle.setButtonText ("Mostrar Tooltips");
        setLanguage (true);
    }

    // Tooltips start off unless the processor stored them as on; then the panel's toggle and the
    // window are both turned on.
    if (processor.tooltipsEnabled.load())
    {
        helpPanel.setTooltipsState (true);
        setTooltipsEnabled (true);
    }
}

void WendraxAudioProcessorEditor::onTooltipsToggled (bool on)
{
    // Applied first, then stored in the processor's atomic flag, which wireHelpPanel reads
    // whenever an editor is built.
    setTooltipsEnabled (on);
    processor.tooltipsEnabled.store (on);
}

void WendraxAudioProcessorEditor::onLanguageToggled (bool spanish)
{
    // Same order as the tooltip handler: the texts change first, then the processor keeps the
    // choice for the next editor.
    setLanguage (spanish);
    processor.languageSpanish.store (spanish);
}
