#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The help content shared by every editor: the plug-in's help text, read-only, with the
// "Tooltips" and "Espanol" toggles under it. The editor that builds it supplies both texts and
// reacts to the toggles through the two callbacks; it is shown inside a HelpWindow.
class HelpPanel : public juce::Component
{
public:
    HelpPanel (const juce::String& englishText, const juce::String& spanishText);
    ~HelpPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the text of the given language and sets "Espanol" to match, without notification.
    // isSpanish is left alone: it records the last click on "Espanol" only.
    void showLanguage (bool spanish);

    // Makes the given language the panel's own: isSpanish takes it, then showLanguage.
    void setLanguage (bool spanish);

    // Sets "Tooltips" without notification.
    void setTooltipsState (bool on);

    const juce::String& getHelpText (bool spanish) const noexcept;

    juce::TextEditor textView;
    juce::ToggleButton tooltipsToggle { "Tooltips" };
    juce::ToggleButton languageToggle { "Espanol" };

    std::function<void (bool)> onTooltipsChanged;
    std::function<void (bool)> onLanguageChanged;

    bool isSpanish = false;

private:
    void languageClicked();

    const juce::String englishText, spanishText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpPanel)
};
