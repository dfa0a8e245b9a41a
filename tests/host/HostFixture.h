#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// What a host reads from a module's factory, through the VST3 factory interfaces.
struct FactoryClass
{
    std::array<juce::uint32, 4> cid {};   // the class ID as four 32-bit words
    juce::int32 cardinality = 0;
    std::string category, name, subCategories, vendor, version, sdkVersion;
    juce::uint32 classFlags = 0;
    juce::String wideName, wideVendor, wideVersion, wideSubCategories;   // the UTF-16 class info
};

struct FactoryDump
{
    bool loaded = false;
    std::string vendor, url, email;
    juce::int32 flags = 0;
    std::vector<FactoryClass> classes;
    bool hasFactory2 = false, hasFactory3 = false;
    // createInstance answers for a foreign class ID (should be null).
    bool createsForeignClass = true;
};

// Loads the module in a bundle directly (dlopen + ModuleEntry + GetPluginFactory),
// reads everything a host sees in its factory, then unloads it.
FactoryDump readFactory (const juce::File& bundle, const std::array<juce::uint32, 4>& foreignCid);

// The same bundle loaded as a plug-in instance through JUCE's VST3 hosting.
std::unique_ptr<juce::AudioPluginInstance> loadThroughJuceHost (const juce::File& bundle,
                                                                double sampleRate = 48000.0,
                                                                int blockSize = 512);

// A four-character code as its 32-bit number, first character most significant.
constexpr juce::uint32 fourCC (const char (&c)[5])
{
    return ((juce::uint32) (unsigned char) c[0] << 24) | ((juce::uint32) (unsigned char) c[1] << 16)
         | ((juce::uint32) (unsigned char) c[2] << 8) | (juce::uint32) (unsigned char) c[3];
}

// The host's state wraps the component's own bytes: XML "VST3PluginState" with them in base64
// under "IComponent". These take them out and put them in.
juce::MemoryBlock componentBytes (const juce::MemoryBlock& hostState);
juce::MemoryBlock hostStateWith (const juce::MemoryBlock& component);

// The plug-in's parameter of that name (null when there is none).
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name);

// HOME pointed at a fresh private folder while it lives, restored afterwards: the pair's
// bundles keep their lock files under it, so a test sees only its own.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome();
    ~ScopedTemporaryHome();

    // Where the link keeps its folders under this home.
    juce::File linkFolder() const { return folder.getChildFile (".config/GainLink"); }

private:
    juce::String previous;
    bool hadHome = false;
    juce::File folder;

    ScopedTemporaryHome (const ScopedTemporaryHome&) = delete;
    ScopedTemporaryHome& operator= (const ScopedTemporaryHome&) = delete;
};

// The host-side state round trip: the state of `a` handed to `b`, then read back from `b`.
juce::MemoryBlock roundTripState (juce::AudioPluginInstance& a, juce::AudioPluginInstance& b);

// The bundle folder (Name.vst3) of a module binary inside it (Name.vst3/Contents/<arch>/Name.so).
inline juce::File bundleFile (const char* moduleBinaryPath)
{
    return juce::File (juce::String (moduleBinaryPath)).getParentDirectory().getParentDirectory().getParentDirectory();
}
