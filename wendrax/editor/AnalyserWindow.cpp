#include "wendrax/editor/AnalyserWindow.h"

#include "wendrax/processor/WendraxAudioProcessor.h"

namespace
{
    juce::String titleFor (bool spanish)
    {
        return juce::String::fromUTF8 (spanish ? "Analizador \xe2\x80\x94 Wendrax" : "Analyser \xe2\x80\x94 Wendrax");
    }
}

AnalyserWindow::AnalyserWindow (WendraxAudioProcessor& p)
    : NoActivateWindow (titleFor (false), juce::Colour (0xff242424), juce::DocumentWindow::closeButton),
      processor (p),
      snapToPlugin (p.analyserSnapToPlugin.load())
{
    setUsingNativeTitleBar (false);
    setResizable (true, true);

    const int w = processor.analyserWinW.load(), h = processor.analyserWinH.load();
    setSize (w > 0 ? w : 480, h > 0 ? h : 420);

    addToDesktop();
    setVisible (true);
}

AnalyserWindow::~AnalyserWindow() = default;

void AnalyserWindow::setLanguage (bool spanish)
{
    setName (titleFor (spanish));
}

bool AnalyserWindow::isSnappedToPlugin() const noexcept
{
    return snapToPlugin;
}

void AnalyserWindow::closeButtonPressed()
{
    setVisible (false);

    if (onClose)
        onClose();
}
