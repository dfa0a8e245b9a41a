#include "wendrax/processor/WendraxAudioProcessor.h"

void WendraxAudioProcessor::writeInputRing (const juce::AudioBuffer<float>&, int) noexcept
{
}

void WendraxAudioProcessor::publishOutput (const float*, const float*, int, bool) noexcept
{
}

void WendraxAudioProcessor::resetMetering (bool) noexcept
{
}
