#include "shared/help/NoActivateWindow.h"

NoActivateWindow::NoActivateWindow (const juce::String& title, juce::Colour background, int buttonsWanted)
    : juce::DocumentWindow (title, background, buttonsWanted, false)
{
    setWantsKeyboardFocus (false);
    setBroughtToFrontOnMouseClick (false);
}

NoActivateWindow::~NoActivateWindow() = default;

void NoActivateWindow::showFor (juce::Component& editor, std::optional<PluginWindow::Side> beside)
{
    if (beside.has_value())
        PluginWindow::placeBeside (*this, editor, *beside);

    // Before the window is mapped: a window manager reads it then.
    shownFor = &editor;
    PluginWindow::setTransientParent (*this, &editor);
    setVisible (true);
    toFront (false);
}

void NoActivateWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();

    if (isVisible())
        applyNoActivateStyle (*this);
    else
        PluginWindow::setTransientParent (*this, nullptr);
}

void NoActivateWindow::parentHierarchyChanged()
{
    // What the document window does here (its title-bar buttons are rebuilt), then the style.
    lookAndFeelChanged();
    applyNoActivateStyle (*this);

    // A new native window (the framework makes one on Linux when "always on top" changes)
    // belongs to the plug-in window as the old one did.
    if (isVisible())
        PluginWindow::setTransientParent (*this, shownFor.getComponent());
}

int NoActivateWindow::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses;
}

void NoActivateWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    // The framework enables the title-bar buttons only while the window is active, and this
    // window never becomes active.
    for (auto* b : { getCloseButton(), getMinimiseButton(), getMaximiseButton() })
        if (b != nullptr)
            b->setEnabled (true);
}
