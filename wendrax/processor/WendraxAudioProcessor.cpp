/*
 * Sets up a stereo-in, stereo-out processor with its parameter tree, then caches the raw parameter
 * pointers and fills the A/B/C slots. It also accepts only matching stereo bus layouts and hands
 * editor creation to EditorFactory.
 */
#include "wendrax/processor/WendraxAudioProcessor.h"

#include "shared/plugin/EditorFactory.h"

WendraxAudioProcessor::WendraxAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
    // Runs after `parameters` exists. Until it runs, getParameterValue reads 0 for every index.
    cacheParameterPointers();
    // Needs the built tree, so that slots A, B and C each start with a copy of the default state.
    fillEmptySlots();
}

WendraxAudioProcessor::~WendraxAudioProcessor() = default;

bool WendraxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Stereo out, and an input with as many channels (a missing input counts as none).
    const auto out = layouts.getMainOutputChannelSet();
    // Stereo with a stereo input passes, but a mono or missing input (size 1 or 0, not 2) is
    // rejected.
    return out == juce::AudioChannelSet::stereo()
        && layouts.getMainInputChannelSet().size() == out.size();
}

juce::AudioProcessorEditor* WendraxAudioProcessor::createEditor()
{
    return EditorFactory<WendraxAudioProcessor>::createFor (*this);
}
