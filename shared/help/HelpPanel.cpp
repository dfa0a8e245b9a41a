/*
 * Builds the help panel: a read-only text view with two toggles beneath it. A click on the
 * language toggle swaps the text, records isSpanish and reports it through onLanguageChanged.
 * showLanguage and setLanguage change the display from code without firing any callback. resized
 * pins the toggles to the bottom and gives the text view the rest.
 */
#include "shared/help/HelpPanel.h"

#include "shared/widgets/KitFonts.h"

namespace
{
    const juce::Colour panelBackground { 0xff1a1a1a };
    const juce::Colour panelText { 0xffdddddd };
}

HelpPanel::HelpPanel (const juce::String& english, const juce::String& spanish)
    : englishText (english), spanishText (spanish)
{
    textView.setMultiLine (true, true);
    textView.setReadOnly (true);
    textView.setColour (juce::TextEditor::backgroundColourId, panelBackground);
    textView.setColour (juce::TextEditor::textColourId, panelText);
    textView.setFont (KitFonts::font (14.0f));
    // applyFontToAllText restyles the text already inserted. Later setText calls take the editor's
    // current font.
    textView.setText (englishText, false);
    textView.applyFontToAllText (KitFonts::font (14.0f));

    for (auto* t : { &tooltipsToggle, &languageToggle })
    {
        t->setColour (juce::ToggleButton::textColourId, panelText);
        t->setColour (juce::ToggleButton::tickColourId, panelText);
    }

    // The panel lives in a window that must never take keyboard focus from the host: nothing
    // in it asks for focus, so a click into it leaves the focus where it was.
    for (auto* c : std::initializer_list<juce::Component*> { &textView, &tooltipsToggle, &languageToggle })
    {
        c->setWantsKeyboardFocus (false);
        c->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (c);
    }

    // This runs only on a user click. setTooltipsState sends no notification, so it never reaches
    // here.
    tooltipsToggle.onClick = [this]
    {
        if (onTooltipsChanged)
            onTooltipsChanged (tooltipsToggle.getToggleState());
    };

    languageToggle.onClick = [this] { languageClicked(); };

    // The panel stays hidden until the editor shows it in its help window.
    setVisible (false);
}

HelpPanel::~HelpPanel() = default;

void HelpPanel::languageClicked()
{
    const bool spanish = languageToggle.getToggleState();
    isSpanish = spanish;
    textView.setText (getHelpText (spanish), false);
    // The label is reset to "Tooltips" in both languages.
    tooltipsToggle.setButtonText ("Tooltips");

    if (onLanguageChanged)
        onLanguageChanged (spanish);
}

void HelpPanel::showLanguage (bool spanish)
{
    // dontSendNotification keeps languageClicked, and so onLanguageChanged, from firing when the
    // language is set from code.
    languageToggle.setToggleState (spanish, juce::dontSendNotification);
    textView.setText (getHelpText (spanish), false);
}

void HelpPanel::setLanguage (bool spanish)
{
    isSpanish = spanish;
    showLanguage (spanish);
}

void HelpPanel::setTooltipsState (bool on)
{
    tooltipsToggle.setToggleState (on, juce::dontSendNotification);
}

const juce::String& HelpPanel::getHelpText (bool spanish) const noexcept
{
    return spanish ? spanishText : englishText;
}

void HelpPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBackground);
}

void HelpPanel::resized()
{
    constexpr int margin = 8, blockHeight = 52, toggleHeight = 24, gap = 4;

    auto inner = juce::Rectangle<int> (margin, margin,
                                       juce::jmax (getWidth() - 2 * margin, 0),
                                       juce::jmax (getHeight() - 2 * margin, 0));

    // The bottom block holds 24 + 4 + 24 = 52 px. At 400 px high, the toggles take y 340 to 364
    // and 368 to 392, and after a 4 px gap the text view gets y 8 to 336. A panel shorter than the
    // block gives the block all of inner.
    auto block = inner.removeFromBottom (juce::jmin (inner.getHeight(), blockHeight));
    tooltipsToggle.setBounds (block.removeFromTop (toggleHeight));
    block.removeFromTop (gap);
    languageToggle.setBounds (block.removeFromTop (toggleHeight));

    inner.removeFromBottom (gap);
    textView.setBounds (inner);
}
