#include "shared/help/HelpWindow.h"

#include "shared/help/NoActivateStyle.h"

HelpWindow::HelpWindow (HelpPanel& panel)
    : juce::DocumentWindow ("Help", juce::Colour (0xff191919), juce::DocumentWindow::closeButton, false)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);
    setWantsKeyboardFocus (false);
    setBroughtToFrontOnMouseClick (false);

    setContentNonOwned (&panel, true);
    panel.setBounds (0, 0, panelWidth, panelHeight);
    setSize (panelWidth, panelHeight + getTitleBarHeight());

    // Only now are this class's style flags in place for the native window.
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

void HelpWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();

    if (isVisible())
        applyNoActivateStyle (*this);
}

void HelpWindow::parentHierarchyChanged()
{
    lookAndFeelChanged();
    applyNoActivateStyle (*this);
}

int HelpWindow::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses;
}

void HelpWindow::closeButtonPressed()
{
    setVisible (false);
}

void HelpWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    // The framework enables the title-bar buttons only while the window is active, and this
    // window never becomes active: keep its close button usable.
    if (auto* close = getCloseButton())
        close->setEnabled (true);
}

juce::BorderSize<int> HelpWindow::getBorderThickness()
{
    // No frame around the content: the window is exactly the panel plus the title bar.
    return {};
}
