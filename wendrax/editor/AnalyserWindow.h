#pragma once

#include "shared/help/NoActivateWindow.h"

#include <functional>

class WendraxAudioProcessor;

// Wendrax's separate analyser window, opened with the editor's "Graphic" button. The editor
// creates it on first use, keeps it (hidden or shown) and deletes it when it closes.
// Message thread only.
//
// This is a stand-in with the window's public surface: an empty window that shows itself when
// built, hides itself on its close button and reports it through onClose.
class AnalyserWindow : public NoActivateWindow
{
public:
    // Shows itself at the end of construction.
    explicit AnalyserWindow (WendraxAudioProcessor&);
    ~AnalyserWindow() override;

    // Called after the window hid itself on its close button.
    std::function<void()> onClose;

    void setLanguage (bool spanish);

    // The window's "Snap" setting: the editor places it beside the plug-in window when it shows it.
    bool isSnappedToPlugin() const noexcept;

    void closeButtonPressed() override;

private:
    WendraxAudioProcessor& processor;
    bool snapToPlugin = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyserWindow)
};
