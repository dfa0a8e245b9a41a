#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The editor a processor of the family opens. A processor's area does not link its editor
// (programs that only process audio leave it out), so the plug-in's entry point installs the
// editor here; without one the processor opens the framework's generic editor.
template <typename Processor>
class EditorFactory
{
public:
    // Every Processor opens an `Editor` built on it from now on.
    template <typename Editor>
    static void install() noexcept
    {
        slot().store ([] (Processor& processor) -> juce::AudioProcessorEditor* { return new Editor (processor); });
    }

    static juce::AudioProcessorEditor* createFor (Processor& processor)
    {
        if (auto* create = slot().load())
            return create (processor);

        return new juce::GenericAudioProcessorEditor (processor);
    }

private:
    using Create = juce::AudioProcessorEditor* (*) (Processor&);

    static std::atomic<Create>& slot() noexcept
    {
        static std::atomic<Create> create { nullptr };
        return create;
    }
};
