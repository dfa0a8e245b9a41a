#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The editor a pair processor opens. The processors' areas do not link the editors (programs that
// only process audio leave them out), so the plug-in's entry point installs its editor's factory
// here; without one the processor opens the framework's generic editor.
template <typename Processor>
class PairEditorFactory
{
public:
    using Create = juce::AudioProcessorEditor* (*) (Processor&);

    static void install (Create create) noexcept { slot().store (create); }

    static juce::AudioProcessorEditor* createFor (Processor& processor)
    {
        if (auto* create = slot().load())
            return create (processor);

        return new juce::GenericAudioProcessorEditor (processor);
    }

private:
    static std::atomic<Create>& slot() noexcept
    {
        static std::atomic<Create> create { nullptr };
        return create;
    }
};
