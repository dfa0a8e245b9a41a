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

juce::Rectangle<int> HelpWindow::placementBeside (juce::Rectangle<int> editor, int width, int height) noexcept
{
    return { editor.getX() - width - gapToEditor,
             editor.getY() + (editor.getHeight() - height) / 2,
             width, height };
}

void HelpWindow::showBeside (juce::Component& editor, bool askForFocus)
{
    auto* top = editor.getTopLevelComponent();
    setBounds (placementBeside (top->getScreenBounds(), getWidth(), getHeight()));
    setVisible (true);
    toFront (askForFocus);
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
