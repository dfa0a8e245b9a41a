#pragma once

#include <juce_core/juce_core.h>

// The pieces of the platform layer that each operating system supplies.
namespace LinkPlatform::detail
{
    juce::int64 systemNowMs() noexcept;
    juce::File systemAppDataFolder();
    juce::Array<juce::File> systemListFiles (const juce::File& dir, const juce::String& pattern);

}
