#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in window (the top-level window that holds an editor) as the window system shows it,
// for the windows an editor opens beside it (help, analyser).
//
// In a Linux host the framework learns where an embedded view lies only from some of the view's
// own events, so just after the host has shown or moved its window it may still hold an older
// position (or none at all); the X server knows. Elsewhere the framework's answers stand.
// Message thread only.
namespace PluginWindow
{
    // The screen bounds of the editor's top-level component, in the framework's logical
    // coordinates.
    juce::Rectangle<int> screenBounds (juce::Component& editor);

    enum class Side { left, right };

    constexpr int gapToPlugin = 4;

    // Where a window of the given size goes beside a plug-in window with the given screen bounds,
    // on the display whose user area (without task bars and panels) is given: 4 px off the
    // preferred side, vertically centred on it (truncated); on the other side instead when the
    // preferred one has no room within that area and the other has; then moved into the area as
    // far as its size allows.
    juce::Rectangle<int> placementBeside (juce::Rectangle<int> pluginScreenBounds, int width, int height,
                                          juce::Rectangle<int> userArea, Side preferred) noexcept;

    // Moves the window beside the editor's plug-in window, within the user area of the display
    // that shows most of the plug-in window.
    void placeBeside (juce::Component& window, juce::Component& editor, Side preferred);

    // Makes the editor's plug-in window the window's transient parent, so that the window system
    // keeps the window above it without keeping it above every other window: on Linux (X11) its
    // WM_TRANSIENT_FOR names the top-level window holding the editor, on Windows that window owns
    // it. A null editor, or a window without its native window, leaves it without one.
    void setTransientParent (juce::Component& window, juce::Component* editor);
}
