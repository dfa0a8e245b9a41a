#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a separate tool window (help, analyser) from taking activation away from the host
// window when the user clicks into it.
//
// Windows: adds WS_EX_NOACTIVATE to the native window's extended style.
// Linux (X11): sets the window manager hints so that the window manager never hands input
// focus to the window (WM_HINTS input = False).
// Elsewhere, and when the component has no native window yet, nothing happens.
//
// A window that uses it also reports juce::ComponentPeer::windowIgnoresKeyPresses from
// getDesktopWindowStyleFlags, calls this from visibilityChanged (when it becomes visible) and
// from parentHierarchyChanged (after lookAndFeelChanged), and is added to the desktop at the end
// of its own constructor, so that its native window is created with those flags.
void applyNoActivateStyle (juce::Component& component);
