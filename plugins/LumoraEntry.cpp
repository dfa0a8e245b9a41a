#include "gainpair/lumora/LumoraAudioProcessor.h"
#include "gainpair/lumora/LumoraAudioProcessorEditor.h"

// JUCE's plug-in entry point: compiled into the plug-in only, so that test programs can
// hold several processors of the family side by side.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    LumoraAudioProcessor::setEditorFactory ([] (LumoraAudioProcessor& p) -> juce::AudioProcessorEditor*
    {
        return new LumoraAudioProcessorEditor (p);
    });

    return new LumoraAudioProcessor();
}
