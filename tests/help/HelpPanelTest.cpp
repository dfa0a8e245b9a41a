// The help panel: its layout at several sizes, its toggles and its language switches.
#include "shared/help/HelpPanel.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
    using R = juce::Rectangle<int>;

    struct LayoutCase
    {
        int w, h;
        R tooltips, language, text;
    };

    const LayoutCase layoutCases[] = {
        // the window's panel: 52 px block at the bottom, 4 px above it
        { 340, 400, { 8, 340, 324, 24 }, { 8, 368, 324, 24 }, { 8, 8, 324, 328 } },
        { 340, 100, { 8, 40, 324, 24 },  { 8, 68, 324, 24 },  { 8, 8, 324, 28 } },
        { 200, 72,  { 8, 12, 184, 24 },  { 8, 40, 184, 24 },  { 8, 8, 184, 0 } },
        // 68 px and below: the toggles take what is left, in order; the text has no height
        { 340, 68,  { 8, 8, 324, 24 },   { 8, 36, 324, 24 },  { 8, 8, 324, 0 } },
        { 340, 60,  { 8, 8, 324, 24 },   { 8, 36, 324, 16 },  { 8, 8, 324, 0 } },
        { 340, 34,  { 8, 8, 324, 18 },   { 8, 26, 324, 0 },   { 8, 8, 324, 0 } },
        { 340, 10,  { 8, 8, 324, 0 },    { 8, 8, 324, 0 },    { 8, 8, 324, 0 } },
        { 12, 400,  { 8, 340, 0, 24 },   { 8, 368, 0, 24 },   { 8, 8, 0, 328 } },
    };
}

TEST (HelpPanel, LayoutForSeveralSizes)
{
    HelpPanel panel ("en\n", "es\n");

    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.tooltipsToggle.getBounds(), c.tooltips);
        EXPECT_EQ (panel.languageToggle.getBounds(), c.language);
        EXPECT_EQ (panel.textView.getBounds(), c.text);
    }
}

TEST (HelpPanel, StartsHiddenInEnglishWithReadOnlyTextAndLightToggles)
{
    HelpPanel panel ("English text\n", "Texto\n");

    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (panel.textView.isVisible());
    EXPECT_TRUE (panel.tooltipsToggle.isVisible());
    EXPECT_TRUE (panel.languageToggle.isVisible());
    EXPECT_EQ (panel.textView.getText(), "English text\n");
    EXPECT_TRUE (panel.textView.isReadOnly());
    EXPECT_TRUE (panel.textView.isMultiLine());
    EXPECT_FALSE (panel.isSpanish);
    EXPECT_EQ (panel.tooltipsToggle.getButtonText(), "Tooltips");
    EXPECT_EQ (panel.languageToggle.getButtonText(), "Espanol");

    for (auto* t : { &panel.tooltipsToggle, &panel.languageToggle })
    {
        EXPECT_EQ (t->findColour (juce::ToggleButton::textColourId), juce::Colour (0xffdddddd));
        EXPECT_EQ (t->findColour (juce::ToggleButton::tickColourId), juce::Colour (0xffdddddd));
    }

    EXPECT_EQ (panel.textView.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (panel.textView.findColour (juce::TextEditor::textColourId), juce::Colour (0xffdddddd));
    EXPECT_FLOAT_EQ (panel.textView.getFont().getHeight(), 14.0f);

    // The panel's own background: the strip between its margin and the text view.
    panel.setSize (340, 400);
    auto img = blankImage (340, 400);
    juce::Graphics g (img);
    panel.paint (g);
    EXPECT_EQ (img.getPixelAt (3, 200), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (img.getPixelAt (336, 396), juce::Colour (0xff1a1a1a));
}

TEST (HelpPanel, LanguageClicksSwitchTextCaptionAndReport)
{
    HelpPanel panel ("English\n", "Espanol\n");
    std::vector<bool> reported;
    panel.onLanguageChanged = [&] (bool spanish) { reported.push_back (spanish); };

    // An editor built in Spanish gives the tooltips toggle a longer caption; any click on
    // "Espanol" brings back "Tooltips".
    panel.tooltipsToggle.setButtonText ("Mostrar Tooltips");

    click (panel.languageToggle);
    EXPECT_TRUE (panel.isSpanish);
    EXPECT_TRUE (panel.languageToggle.getToggleState());
    EXPECT_EQ (panel.textView.getText(), "Espanol\n");
    EXPECT_EQ (panel.tooltipsToggle.getButtonText(), "Tooltips");

    click (panel.languageToggle);
    EXPECT_FALSE (panel.isSpanish);
    EXPECT_EQ (panel.textView.getText(), "English\n");

    EXPECT_EQ (reported, (std::vector<bool> { true, false }));

    // Without a callback the panel still switches.
    panel.onLanguageChanged = nullptr;
    click (panel.languageToggle);
    EXPECT_TRUE (panel.isSpanish);
    EXPECT_EQ (panel.textView.getText(), "Espanol\n");
}

TEST (HelpPanel, TooltipClicksReportTheToggleState)
{
    HelpPanel panel ("a\n", "b\n");
    std::vector<bool> reported;

    click (panel.tooltipsToggle);   // no callback yet: nothing to call
    EXPECT_TRUE (panel.tooltipsToggle.getToggleState());

    panel.onTooltipsChanged = [&] (bool on) { reported.push_back (on); };
    click (panel.tooltipsToggle);
    click (panel.tooltipsToggle);
    EXPECT_EQ (reported, (std::vector<bool> { false, true }));
    EXPECT_FALSE (panel.isSpanish);
}

TEST (HelpPanel, EditorSideSettersNotifyNobody)
{
    HelpPanel panel ("English\n", "Espanol\n");
    int calls = 0;
    panel.onLanguageChanged = [&] (bool) { ++calls; };
    panel.onTooltipsChanged = [&] (bool) { ++calls; };

    // The stereo-field editor shows a language without touching the panel's own record...
    panel.showLanguage (true);
    EXPECT_TRUE (panel.languageToggle.getToggleState());
    EXPECT_EQ (panel.textView.getText(), "Espanol\n");
    EXPECT_FALSE (panel.isSpanish);

    // ...the pair's editors make it the panel's language.
    panel.setLanguage (true);
    EXPECT_TRUE (panel.isSpanish);
    panel.setLanguage (false);
    EXPECT_FALSE (panel.isSpanish);
    EXPECT_FALSE (panel.languageToggle.getToggleState());
    EXPECT_EQ (panel.textView.getText(), "English\n");

    panel.setTooltipsState (true);
    EXPECT_TRUE (panel.tooltipsToggle.getToggleState());

    EXPECT_EQ (calls, 0);
    EXPECT_EQ (panel.getHelpText (true), "Espanol\n");
}
