/*
 * Finds the module inside a built bundle, loads the bundle through JUCE's VST3 hosting as a host
 * application does, and looks up parameters by name.
 */
#include "HostLoading.h"

juce::File moduleBinary (const juce::File& bundle)
{
   #if JUCE_WINDOWS
    return bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName());
   #else
    return bundle.getChildFile ("Contents").getChildFile ("x86_64-linux")
                 .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
   #endif
}

std::unique_ptr<juce::AudioPluginInstance> loadThroughJuceHost (const juce::File& bundle, double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
   #if JUCE_WINDOWS
    // JUCE 7 on Windows loads a bundle by the module file inside it.
    format.findAllTypesForFile (found, moduleBinary (bundle).getFullPathName());
   #else
    format.findAllTypesForFile (found, bundle.getFullPathName());
   #endif

    // Null when scanning finds no description; otherwise the first one found is instantiated, and
    // creation may still return null.
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());
    return manager.createPluginInstance (*found[0], sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}
