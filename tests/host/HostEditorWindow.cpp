#if defined (__linux__)
 // For XWindowSystem, the host framework's connection to the X server.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "HostEditorWindow.h"

HostEditorWindow::HostEditorWindow (juce::AudioPluginInstance& plugin)
    : editor (plugin.createEditorIfNeeded())
{
    if (editor == nullptr)
        return;

    window.setSize (editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);

    // Shown: JUCE's hosting attaches the view to the window now.
    window.setVisible (true);
}

HostEditorWindow::~HostEditorWindow()
{
    close();
}

juce::uint64 HostEditorWindow::nativeWindow() const
{
    auto* peer = window.getPeer();
    return peer != nullptr ? (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

void HostEditorWindow::close()
{
    // The editor removes the view from the window and releases it.
    editor.reset();
    window.removeFromDesktop();
}

#if JUCE_LINUX
const void* HostEditorWindow::hostDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}
#endif
