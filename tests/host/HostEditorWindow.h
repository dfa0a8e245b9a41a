#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A plug-in's own editor in a window of the host, opened and closed as Linux hosts do it:
// - the view is created on the host's GUI thread, this program's message thread, which is not
//   the plug-in's (each bundle has its own JUCE, whose messages run on a thread of their own
//   until a view is attached), so the plug-in builds its editor off its message thread;
// - the view is attached to the host's window when the window is shown, and JUCE's VST3
//   hosting hands every view the same run loop, through which the plug-in's timers and
//   messages run from then on (as the host's message loop runs);
// - closing removes the view and releases it, then the host's window goes.
class HostEditorWindow
{
public:
    explicit HostEditorWindow (juce::AudioPluginInstance&);
    ~HostEditorWindow();

    bool isOpen() const noexcept { return editor != nullptr; }

    // The host's top-level window (X11: its window id), which embeds the view's window.
    juce::uint64 nativeWindow() const;

    // Closes the editor now (the destructor does it otherwise).
    void close();

   #if JUCE_LINUX
    // The host's own connection to the X server (each bundle has one of its own).
    static const void* hostDisplay();
   #endif

private:
    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    HostEditorWindow (const HostEditorWindow&) = delete;
    HostEditorWindow& operator= (const HostEditorWindow&) = delete;
};
