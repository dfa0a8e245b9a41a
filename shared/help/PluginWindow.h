#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in window (an editor's top-level component) as the window system shows it, for
// placing the help and analyser windows beside it.
//
// In a Linux host the framework learns where an embedded view lies only from some of the view's
// own events, so just after the host has shown or moved its window it may still hold an older
// position (or none at all); the X server knows. Elsewhere the framework's answers stand.
namespace PluginWindow
{
    // The screen bounds of the editor's top-level component, in the framework's logical
    // coordinates.
    juce::Rectangle<int> screenBounds (juce::Component& editor);
}
