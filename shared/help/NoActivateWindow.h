#pragma once

#include "shared/help/NoActivateStyle.h"
#include "shared/help/PluginWindow.h"

#include <optional>

// A document window that never takes activation or keyboard focus from the host window: the
// help window and the analyser window derive from it.
//
// - Its native window ignores key presses and carries the no-activate style
//   (applyNoActivateStyle), set again whenever it becomes visible or is put on the desktop.
// - A click does not bring it to front (which would ask for focus), and it wants no focus.
// - Because it is never the active window, the framework would leave its title-bar buttons
//   disabled; they stay enabled, so its close button works.
// - It belongs to the plug-in window it is shown for (see showFor): the window system keeps it
//   above that window, and no longer once it is hidden (Windows destroys the windows a window
//   owns with it, and a host may destroy its window before it lets the editor go).
//
// Create it off the desktop (addToDesktop = false, the default here) and call addToDesktop()
// at the end of the most derived constructor: only then are this class's style flags in place
// when the native window is created.
class NoActivateWindow : public juce::DocumentWindow
{
public:
    NoActivateWindow (const juce::String& title, juce::Colour background, int buttonsWanted);
    ~NoActivateWindow() override;

    // Shows the window for an editor: beside its plug-in window on the given side (no side: where
    // the window is), kept above that window (PluginWindow::setTransientParent) and brought to
    // the front without asking for focus.
    void showFor (juce::Component& editor, std::optional<PluginWindow::Side> beside);

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    int getDesktopWindowStyleFlags() const override;
    void activeWindowStatusChanged() override;

private:
    juce::Component::SafePointer<juce::Component> shownFor;   // the editor it was last shown for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoActivateWindow)
};
