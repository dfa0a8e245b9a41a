#include "shared/help/HelpWindow.h"

HelpWindow::HelpWindow (HelpPanel& panel)
    : NoActivateWindow ("Help", juce::Colour (0xff191919), juce::DocumentWindow::closeButton)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);

    // The panel has its size before the window, which fits itself to it, takes it.
    panel.setBounds (0, 0, panelWidth, panelHeight);
    setContentNonOwned (&panel, true);
    setSize (panelWidth, panelHeight + getTitleBarHeight());

    // Only now are the style flags of the derived classes in place for the native window.
    addToDesktop();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::setLanguage (bool spanish)
{
    setName (spanish ? "Ayuda" : "Help");
}

void HelpWindow::closeButtonPressed()
{
    setVisible (false);
}

juce::BorderSize<int> HelpWindow::getBorderThickness()
{
    // No frame around the content: the window is exactly the panel plus the title bar.
    return {};
}
