#include "wendrax/editor/WendraxAudioProcessorEditor.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

#include "shared/plugin/EditorFactory.h"

// JUCE's plug-in entry point: compiled into the plug-in only, so that test programs can
// hold several processors of the family side by side.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    EditorFactory<WendraxAudioProcessor>::install<WendraxAudioProcessorEditor>();

    return new WendraxAudioProcessor();
}
