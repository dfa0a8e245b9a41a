#include "gainpair/tessik/TessikAudioProcessor.h"
#include "gainpair/tessik/TessikAudioProcessorEditor.h"

#include "shared/plugin/EditorFactory.h"

// JUCE's plug-in entry point: compiled into the plug-in only, so that test programs can
// hold several processors of the family side by side.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    EditorFactory<TessikAudioProcessor>::install<TessikAudioProcessorEditor>();

    return new TessikAudioProcessor();
}
