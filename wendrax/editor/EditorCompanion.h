#pragma once

#include "shared/help/NoActivateWindow.h"

#include <functional>

// A window of an editor's own (the analyser) that the user opens and closes, and that is on
// screen only while its editor is. A host that only hides a closed plug-in window (Ardour) keeps
// the editor alive, and the window would stay behind with no plug-in window to go with.
//
// While the window is open, the editor is looked at a few times a second (isOnScreen): once it
// has left the screen the window is hidden, and once it is back the window is shown again through
// `show`, which places it beside the plug-in window now that that window has its place. The
// window stays open meanwhile. Message thread only.
class EditorCompanion : private juce::Timer
{
public:
    EditorCompanion (juce::Component& editor, std::function<void()> show);
    ~EditorCompanion() override;

    // The user opens the window: shown now through `show` when the editor is on screen, else as
    // soon as it is.
    void open (NoActivateWindow&);

    // The user closes it: hidden, and no longer followed. Also before the window goes.
    void close();

    bool isOpen() const noexcept;

private:
    void timerCallback() override;

    juce::Component& editor;
    const std::function<void()> show;
    juce::Component::SafePointer<NoActivateWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorCompanion)
};
