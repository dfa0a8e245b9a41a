#include "wendrax/editor/WendraxAudioProcessorEditor.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

// JUCE's plug-in entry point: compiled into the plug-in only, so that test programs can
// hold several processors of the family side by side.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    WendraxAudioProcessor::setEditorFactory ([] (WendraxAudioProcessor& p) -> juce::AudioProcessorEditor*
    {
        return new WendraxAudioProcessorEditor (p);
    });

    return new WendraxAudioProcessor();
}
