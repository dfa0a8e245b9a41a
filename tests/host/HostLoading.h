#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/BuildPaths.h"

// Loading a built bundle as a host does, shared by the host tests and their child program.

// The module file inside a bundle: Contents/x86_64-linux/Name.so or Contents/x86_64-win/Name.vst3.
juce::File moduleBinary (const juce::File& bundle);

// The bundle loaded as a plug-in instance through JUCE's VST3 hosting.
std::unique_ptr<juce::AudioPluginInstance> loadThroughJuceHost (const juce::File& bundle,
                                                                double sampleRate = 48000.0,
                                                                int blockSize = 512);

// The plug-in's parameter of that name (null when there is none).
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name);

// The bundle folder (Name.vst3) of a module binary inside it (Name.vst3/Contents/<arch>/Name.so).
inline juce::File bundleFile (const char* moduleBinaryPath)
{
    return buildPath (moduleBinaryPath).getParentDirectory().getParentDirectory().getParentDirectory();
}
