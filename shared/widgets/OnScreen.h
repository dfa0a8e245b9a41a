#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a component can be seen at all: it and its parents are visible, it sits in a native
// window, and that window is on screen. Editors and meters ask before they repaint, so that an
// editor nobody can see paints nothing and prepares nothing to paint.
//
// A plug-in's window lives inside the host's: when a host hides a closed plug-in window (Ardour
// does) or the user minimises it, the framework still counts the editor as showing.
// Linux (X11): the native window must be viewable (it and every window above it mapped); the
// answer costs a round trip to the X server, so it is kept for the rest of a 16 ms tick.
// Windows: the native window and every window above it visible, and its top-level window not
// minimised. A peer without a native window answers through the framework (isShowing).
// Message thread only.
bool isOnScreen (const juce::Component& component);

// For a component that repaints only what changed, and only while it is on screen: whether it
// is on screen now. Back there after a change that was not shown (wasOnScreen false), its window
// may show any state between, so the whole component is repainted once. The answer is kept in
// wasOnScreen. Message thread only.
bool onScreenForChanges (juce::Component& component, bool& wasOnScreen);

// Repaints where a moving part was last asked to be repainted and where it is now, and keeps the
// new place.
void repaintMoved (juce::Component& component, juce::Rectangle<int>& asked, juce::Rectangle<int> now);
