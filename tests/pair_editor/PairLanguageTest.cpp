// Language and tooltips of the frame, and both plug-ins' help texts.
#include "PairEditorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace pairtest;

namespace
{
    // One expected string per language-dependent text of the frame; expectTexts compares each
    // field with the tooltip or label text of the control it names.
    struct CommonTexts
    {
        const char* linkZone;
        const char* linkIdBox;
        const char* knob;
        const char* meter;
        const char* helpButton;
        const char* compensation;
    };

    // The English set, which a new editor shows when the processor holds no saved Spanish choice.
    const CommonTexts english {
        "Connect plugins with the same ID",
        "Connect all plugins with the same ID",
        "Shift + drag: Precision mode\nScroll wheel: Change value by steps\nDouble click: Type value manually\nCtrl + double click: Reset to default",
        "Alt + right click: Settings\nShift + click: Hold peak value",
        "Open help panel",
        "Compensation:",
    };

    const CommonTexts spanish {
        "Enlaza plugins con el mismo ID",
        "Enlaza todos los plugins con el mismo ID",
        "Shift + arrastrar: Modo precision\nRueda del raton: Cambia el valor por pasos\nDoble click: Escribe el valor manualmente\nCtrl + doble click: Reinicia al valor predeterminado",
        "Alt + click derecho: Configuraciones\nShift + click: Sostenimiento del valor pico",
        "Abrir panel de ayuda",
        "Compensacion:",
    };

    // Checks the six texts of the given set, then two that stay the same in both languages: the
    // gain caption and the logo zone's tooltip. Both name Lumora, so this check fits only an
    // editor opened as Lumora.
    void expectTexts (TestPairEditor& e, const CommonTexts& t)
    {
        EXPECT_EQ (e.linkZone.getTooltip(), t.linkZone);
        EXPECT_EQ (e.linkIdBox.getTooltip(), t.linkIdBox);
        EXPECT_EQ (e.knob.getTooltip(), t.knob);
        EXPECT_EQ (e.meter.getTooltip(), t.meter);
        EXPECT_EQ (e.helpButton.getTooltip(), t.helpButton);
        EXPECT_EQ (e.compensationCaptionLabel.getText(), t.compensation);
        EXPECT_EQ (e.gainCaptionLabel.getText(), "Lumora:");
        EXPECT_EQ (e.logoZone.getTooltip(), "https://kestrovane.com\nhttps://kestrovane.com/lumora");
    }
}

TEST (PairLanguage, EveryCommonTextSwitchesAndTheChoiceGoesToTheProcessor)
{
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::lumora);
    EXPECT_EQ (e.languageCalls, 1);   // the constructor's call
    expectTexts (e, english);

    // Switching to Spanish changes every text, stores the choice in the processor's isSpanish flag
    // and counts a second call after the constructor's.
    e.setLanguage (true);
    expectTexts (e, spanish);
    EXPECT_TRUE (p.isSpanish.load());
    EXPECT_EQ (e.languageCalls, 2);
    EXPECT_TRUE (e.lastLanguage);

    // Switching back must restore each English text and clear the flag, so a later editor opens in
    // English.
    e.setLanguage (false);
    expectTexts (e, english);
    EXPECT_FALSE (p.isSpanish.load());
    EXPECT_FALSE (e.lastLanguage);
}

TEST (PairLanguage, ANewEditorTakesTheSavedLanguageAndTooltipState)
{
    TestPairProcessor p;
    // Both settings are in the processor before the editor exists, so the constructor alone must
    // apply them: Spanish texts and one tooltip window.
    p.isSpanish = true;
    p.tooltipsOn = true;
    TestPairEditor e (p, PairPlugin::lumora);

    expectTexts (e, spanish);
    EXPECT_TRUE (e.lastLanguage);
    EXPECT_EQ (tooltipWindowsOf (e).size(), 1u);
}

TEST (PairTooltips, AtMostOneTooltipWindowWithItsLookAndTheStateInTheProcessor)
{
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::tessik);
    EXPECT_EQ (tooltipWindowsOf (e).size(), 0u);

    // The second enable call is a duplicate and must not add a second tooltip window.
    e.setTooltipsEnabled (true);
    e.setTooltipsEnabled (true);
    EXPECT_EQ (tooltipWindowsOf (e).size(), 1u);
    EXPECT_TRUE (p.tooltipsOn.load());

    auto* tip = tooltipWindowOf (e);
    ASSERT_NE (tip, nullptr);
    EXPECT_EQ (tip->getName(), "tooltip");
    // The window must use the small tooltip look and feel rather than the editor's default one.
    EXPECT_NE (dynamic_cast<SmallTooltipLAF*> (&tip->getLookAndFeel()), nullptr);

    e.setTooltipsEnabled (false);
    EXPECT_EQ (tooltipWindowsOf (e).size(), 0u);
    EXPECT_FALSE (p.tooltipsOn.load());
    // Disabling when tooltips are already off changes nothing: the count stays at zero.
    e.setTooltipsEnabled (false);
    EXPECT_EQ (tooltipWindowsOf (e).size(), 0u);
}

TEST (PairHelpText, BothPluginsInBothLanguages)
{
    // lines counts the text's lines without its closing newline, and empty holds the 1-based
    // numbers of the blank lines. Lumora's text has one more line before its first blank, so each
    // of its blanks sits one line later (7, 15, 22 against 6, 14, 21).
    const struct { PairPlugin plugin; bool spanish; int lines; std::vector<int> empty; const char* line2; const char* last; } cases[] = {
        { PairPlugin::lumora, false, 23, { 7, 15, 22 }, "Place Lumora before and Tessik after", "Kestrovane - Lumora v2.0.0" },
        { PairPlugin::lumora, true, 23, { 7, 15, 22 }, "Coloca Lumora antes y Tessik despues", "Kestrovane - Lumora v2.0.0" },
        { PairPlugin::tessik, false, 22, { 6, 14, 21 }, "Receives the gain value from the Lumora plugin", "Kestrovane - Tessik v2.0.0" },
        { PairPlugin::tessik, true, 22, { 6, 14, 21 }, "Recibe el valor de ganancia del Lumora y aplica", "Kestrovane - Tessik v2.0.0" },
    };

    for (const auto& c : cases)
    {
        const auto text = PairTexts::helpText (c.plugin, c.spanish);
        SCOPED_TRACE (text);
        ASSERT_TRUE (text.endsWith ("\n"));

        // The trailing newline is dropped first so that fromLines does not count an empty line
        // after it.
        const auto lines = juce::StringArray::fromLines (text.dropLastCharacters (1));
        ASSERT_EQ (lines.size(), c.lines);
        for (int i = 1; i <= c.lines; ++i)
        {
            const bool empty = std::find (c.empty.begin(), c.empty.end(), i) != c.empty.end();
            EXPECT_EQ (lines[i - 1].isEmpty(), empty) << "line " << i;
        }
        EXPECT_EQ (lines[0], PairTexts::title (c.plugin));
        EXPECT_EQ (lines[1], c.line2);
        EXPECT_EQ (lines[c.lines - 1], c.last);
        EXPECT_EQ (lines[c.empty[0]], c.spanish ? "Atajos" : "Shortcuts");
        EXPECT_EQ (lines[c.empty[1]], c.spanish ? "Controles" : "Controls");
    }

    // Two lines that differ between the plug-ins and the languages in full.
    EXPECT_TRUE (PairTexts::helpText (PairPlugin::lumora, true)
                     .contains ("\nShift + click: Activa el modo sostenimiento (Hold) del valor pico\n"));
    EXPECT_TRUE (PairTexts::helpText (PairPlugin::tessik, false)
                     .contains ("\nTrim: Fine output adjustment (-12 to +12 dB)\nBypass: Bypasses trim and compensation\n"));
}
