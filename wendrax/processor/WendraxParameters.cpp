#include "wendrax/processor/WendraxAudioProcessor.h"

juce::AudioProcessorValueTreeState::ParameterLayout WendraxAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    return layout;
}

void WendraxAudioProcessor::cacheParameterPointers()
{
}
