#include "wendrax/processor/WendraxAudioProcessor.h"

WendraxAudioProcessor::WendraxAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
    cacheParameterPointers();
    fillEmptySlots();
}

WendraxAudioProcessor::~WendraxAudioProcessor() = default;

bool WendraxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Stereo out, and an input with as many channels (a missing input counts as none).
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo()
        && layouts.getMainInputChannelSet().size() == out.size();
}

namespace
{
    std::atomic<WendraxAudioProcessor::EditorFactory> editorFactory { nullptr };
}

void WendraxAudioProcessor::setEditorFactory (EditorFactory factory) noexcept
{
    editorFactory.store (factory);
}

juce::AudioProcessorEditor* WendraxAudioProcessor::createEditor()
{
    if (auto* factory = editorFactory.load())
        return factory (*this);

    return new juce::GenericAudioProcessorEditor (*this);
}
