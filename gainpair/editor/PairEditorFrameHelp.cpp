/*
 * Implements the frame's help, tooltip and language duties. showHelp toggles a help window created
 * on first use around helpPanel. setTooltipsEnabled and setLanguage store the choice in the
 * settings, then update the live widgets. The tooltip window exists only while tooltips are on and
 * the editor is on screen.
 */
#include "gainpair/editor/PairEditorFrame.h"

#include "shared/help/EditorChrome.h"
#include "shared/help/HoverTooltipWindow.h"
#include "shared/widgets/GestureHints.h"

namespace
{
    constexpr int tooltipDelayMs = 1600;
}

void PairEditorFrame::showHelp()
{
    // A second press hides the window but keeps it for the next show.
    if (helpWindow != nullptr && helpWindow->isVisible())
    {
        helpWindow->setVisible (false);
        return;
    }

    if (helpWindow == nullptr)
        helpWindow = std::make_unique<HelpWindow> (helpPanel);

    // The language shown comes from the panel's own flag, not from the settings.
    const bool spanish = helpPanel.isSpanish;
    helpPanel.setTooltipsState (tooltipsEnabled);
    helpPanel.showLanguage (spanish);
    helpPanel.setVisible (true);

    // The help window never takes activation, so it does not ask for keyboard focus either.
    helpWindow->showFor (*this, PluginWindow::Side::left);
    helpWindow->setLanguage (spanish);
}

void PairEditorFrame::openWebPage()
{
    MakerPage::open (PairTexts::productPage (plugin));
}

void PairEditorFrame::setTooltipsEnabled (bool on)
{
    tooltipsEnabled = on;
    settings.tooltipsOn.exchange (on);
    // While the timer is slowed, only the setting is stored and no window is created.
    showTooltipWindow (on && ! pace.isSlowed());
}

// The framework's tooltip window polls the mouse several times a second for as long as it
// exists: none while the editor is not on screen. It comes back with the editor.
void PairEditorFrame::showTooltipWindow (bool show)
{
    if (show)
    {
        if (tooltipWindow != nullptr)
            return;

        tooltipWindow = std::make_unique<HoverTooltipWindow> (this, tooltipDelayMs);
        tooltipWindow->setLookAndFeel (&tooltipLAF);
    }
    else if (tooltipWindow != nullptr)
    {
        // The window lets go of tooltipLAF before it is destroyed.
        tooltipWindow->setLookAndFeel (nullptr);
        tooltipWindow.reset();
    }
}

const char* PairEditorFrame::text (PairText id) const noexcept
{
    return PairTexts::text (id, settings.isSpanish.load());
}

void PairEditorFrame::setLanguage (bool spanish)
{
    settings.isSpanish.exchange (spanish);

    helpPanel.setLanguage (spanish);
    if (helpWindow != nullptr)
        helpWindow->setLanguage (spanish);

    logoZone.setTooltip (PairTexts::logoTooltip (plugin));
    compensationCaptionLabel.setText (PairTexts::text (PairText::compensationCaption, spanish), juce::dontSendNotification);

    titleZone.setTooltip (PairTexts::titleTooltip (plugin, spanish));
    bypassButton.setTooltip (PairTexts::bypassTooltip (plugin, spanish));
    linkZone.setTooltip (PairTexts::text (PairText::linkZoneTooltip, spanish));
    linkIdBox.setTooltip (PairTexts::text (PairText::linkIdBoxTooltip, spanish));
    // The pointer stays null until setKnobs runs, so a language set before that leaves this
    // tooltip unset.
    if (adjustableKnob != nullptr)
        adjustableKnob->setTooltip (GestureHints::knob (spanish));
    meter.setTooltip (GestureHints::meter (spanish));
    helpButton.setTooltip (PairTexts::text (PairText::helpButtonTooltip, spanish));

    // Called after the common texts are set, so the editor's own texts can replace them.
    languageChanged (spanish);
}
