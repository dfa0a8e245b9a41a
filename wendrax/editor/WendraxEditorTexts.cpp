// Wendrax's editor: English and Spanish texts, tooltips and the help panel's two toggles, and
// the meters' shared settings.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/help/HoverTooltipWindow.h"

namespace
{
    // The tooltips' shared blocks of hints, one line each.
    struct Hints
    {
        juce::String knob, link, linkedKnob, meter;
    };

    Hints hintsFor (bool spanish)
    {
        const juce::StringArray knob = spanish
            ? juce::StringArray { "Shift + arrastrar: Modo precision", "Rueda del raton: Cambia el valor por pasos",
                                  "Doble click: Escribe el valor manualmente", "Ctrl + doble click: Reinicia al valor predeterminado" }
            : juce::StringArray { "Shift + drag: Precision mode", "Scroll wheel: Change value by steps",
                                  "Double click: Type value manually", "Ctrl + double click: Reset to default" };
        const juce::StringArray link = spanish
            ? juce::StringArray { "Shift + doble click: Enlace (Link)", "Alt + doble click: Enlace (Link) modo invertido" }
            : juce::StringArray { "Shift + double click: Link", "Alt + double click: Inverted link" };
        const juce::StringArray meter = spanish
            ? juce::StringArray { "Alt + click derecho: Configuraciones", "Shift + click: Sostenimiento del valor pico" }
            : juce::StringArray { "Alt + right click: Settings", "Shift + click: Hold peak value" };

        Hints h;
        h.knob = knob.joinIntoString ("\n");
        h.link = link.joinIntoString ("\n");
        h.linkedKnob = h.knob + "\n" + h.link;
        h.meter = meter.joinIntoString ("\n");
        return h;
    }
}

void WendraxAudioProcessorEditor::setLanguage (bool spanish)
{
    isSpanish = spanish;
    helpPanel.showLanguage (spanish);

    if (helpWindow != nullptr)
        helpWindow->setLanguage (spanish);
    if (analyserWindow != nullptr)
        analyserWindow->setLanguage (spanish);

    // Texts with accents are UTF-8.
    const auto t = [spanish] (const char* english, const char* spanishText)
    {
        return juce::String::fromUTF8 (spanish ? spanishText : english);
    };

    // Labels and captions.
    for (auto* k : { &apFreqKnobL, &apFreqKnobR, &monoFreqKnob })
        k->setLabel (t ("Freq", "Frec"));
    for (auto* k : { &apPhaseKnobL, &apPhaseKnobR })
        k->setLabel (t ("Phase", "Fase"));
    widthKnob.setLabel (t ("Width", "Ancho"));
    asymmetryKnob.setLabel (t ("Asymmetry", "Asimetria"));
    rotationKnob.setLabel (t ("Rotation", "Rotacion"));
    monoIntensityKnob.setLabel ("Intens");
    polarityButtonL.setText (t ("Polarity L", "Polaridad L"));
    polarityButtonR.setText (t ("Polarity R", "Polaridad R"));
    graphicButton.setText (t ("Graphic", "Grafico"));

    // Tooltips.
    const auto hints = hintsFor (spanish);
    const auto withHints = [] (const juce::String& first, const juce::String& block) { return first + "\n" + block; };

    for (auto* k : { &gainKnobL, &gainKnobR, &panKnobL, &panKnobR, &delayKnobL, &delayKnobR, &apFreqKnobL,
                     &apFreqKnobR, &apPhaseKnobL, &apPhaseKnobR, &apQKnobL, &apQKnobR, &midGainKnob,
                     &sideGainKnob, &asymmetryKnob, &rotationKnob })
        k->setTooltip (hints.linkedKnob);
    for (auto* k : { &widthKnob, &trimOutKnob })
        k->setTooltip (hints.knob);
    monoFreqKnob.setTooltip (withHints (t ("Bass Mono: crossover frequency (10-4000 Hz)",
                                           "Bass Mono: frecuencia de cruce (10-4000 Hz)"), hints.knob));
    monoIntensityKnob.setTooltip (withHints (t ("Bass Mono: intensity (0%=off, 100%=full mono below freq)",
                                                "Bass Mono: intensidad (0%=off, 100%=mono total bajo freq)"), hints.knob));

    for (auto* b : { &apOrderButtonL, &apOrderButtonR })
        b->setTooltip (withHints (t ("APF order: 1st (shelf) / 2nd (bell)", "Orden APF: 1er (shelf) / 2do (bell)"), hints.link));
    apLinkButton.setTooltip (t ("Link/Unlink all APF parameters (Freq, Phase, Q, Order)",
                                "Enlazar/Desenlazar todos los par\xc3\xa1metros APF (Freq, Phase, Q, Orden)"));
    apInvLinkButton.setTooltip (t ("Inverted link all APF parameters (Freq, Phase, Q, Order)",
                                   "Enlace invertido de todos los par\xc3\xa1metros APF (Freq, Phase, Q, Orden)"));
    polarityButtonL.setTooltip (withHints (t ("Invert polarity L", "Invertir polaridad L"), hints.link));
    polarityButtonR.setTooltip (withHints (t ("Invert polarity R", "Invertir polaridad R"), hints.link));
    muteButtonL.setTooltip (withHints (t ("Mute L", "Silenciar L"), hints.link));
    muteButtonR.setTooltip (withHints (t ("Mute R", "Silenciar R"), hints.link));
    muteMidButton.setTooltip (withHints (t ("Mute mid", "Silenciar mid"), hints.link));
    muteSideButton.setTooltip (withHints (t ("Mute side", "Silenciar side"), hints.link));
    monoButton.setTooltip (t ("Mono (L+R sum)", "Mono (suma L+R)"));
    bypassButton.setTooltip ("Bypass");
    graphicButton.setTooltip (t ("Open/close analyser", "Abrir/cerrar analyser"));

    meterL.setTooltip (hints.meter);
    meterR.setTooltip (hints.meter);

    slotButtonA.setTooltip ("Slot A");
    slotButtonB.setTooltip ("Slot B");
    slotButtonC.setTooltip ("Slot C");
    copyToAButton.setTooltip (t ("Copy current settings to slot A", "Copiar configuracion actual al slot A"));
    helpButton.setTooltip (t ("Open help panel", "Abrir panel de ayuda"));
}

void WendraxAudioProcessorEditor::setTooltipsEnabled (bool on)
{
    tooltipsOn = on;

    if (! on)
    {
        if (tooltipWindow != nullptr)
        {
            tooltipWindow->setLookAndFeel (nullptr);
            tooltipWindow.reset();
        }
        return;
    }

    if (tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<HoverTooltipWindow> (this, 500);
        tooltipWindow->setLookAndFeel (&tooltipLAF);
    }
}

void WendraxAudioProcessorEditor::applyMeterSettings (float attackMs, float releaseMs, float rmsWindowMs, float brightness)
{
    // Both meters alike; applying a change does not call back.
    for (auto* m : { &meterL, &meterR })
    {
        m->onSettingsChanged = nullptr;
        m->applySettings (attackMs, releaseMs, rmsWindowMs, brightness);
        m->repaint();
    }

    for (auto* m : { &meterL, &meterR })
        m->onSettingsChanged = [this] (float a, float r, float w, float b) { applyMeterSettings (a, r, w, b); };
}

//==============================================================================
void WendraxAudioProcessorEditor::wireHelpPanel()
{
    helpPanel.onTooltipsChanged = [this] (bool on) { onTooltipsToggled (on); };
    helpPanel.onLanguageChanged = [this] (bool spanish) { onLanguageToggled (spanish); };

    if (processor.languageSpanish.load())
    {
        helpPanel.showLanguage (true);
        helpPanel.tooltipsToggle.setButtonText ("Mostrar Tooltips");
        setLanguage (true);
    }

    if (processor.tooltipsEnabled.load())
    {
        helpPanel.setTooltipsState (true);
        setTooltipsEnabled (true);
    }
}

void WendraxAudioProcessorEditor::onTooltipsToggled (bool on)
{
    setTooltipsEnabled (on);
    processor.tooltipsEnabled.store (on);
}

void WendraxAudioProcessorEditor::onLanguageToggled (bool spanish)
{
    setLanguage (spanish);
    processor.languageSpanish.store (spanish);
}
