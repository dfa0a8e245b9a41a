#pragma once

#include "HostLoading.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// What a host reads from a module's factory, through the VST3 factory interfaces.
struct FactoryClass
{
    std::array<juce::uint32, 4> cid {};   // the class ID as four 32-bit words
    std::array<juce::uint8, 16> cidBytes {};   // the class ID's 16 bytes as the module hands them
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
    // The module's exit function (ModuleExit, ExitDll) answered true.
    bool exited = false;
};

// Loads the module in a bundle directly (Linux: dlopen, ModuleEntry; Windows: LoadLibrary,
// InitDll), reads everything a host sees in its factory, then unloads it (ModuleExit, ExitDll).
FactoryDump readFactory (const juce::File& bundle, const std::array<juce::uint32, 4>& foreignCid);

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

// The plug-in's own state inside the host's, as XML (null when it is not JUCE's binary XML),
// and a host state made of such XML.
std::unique_ptr<juce::XmlElement> pluginXml (const juce::MemoryBlock& hostState);
juce::MemoryBlock hostStateOf (const juce::XmlElement& plugin);

// A parameter's value as the plug-in itself holds it (its saved state's "PARAM" element of
// that id), read through the host's state.
float savedParameterValue (juce::AudioPluginInstance& plugin, const juce::String& id);


// The pair's bundles keep their lock files in the user's application-data folder. While one of
// these lives, that folder's GainLink tree is the test's own: on Linux HOME points at a private
// temporary folder; on Windows the test programs run in the test build's own Wine prefix, whose
// GainLink tree is cleared before and after. Where the program has no shared-memory namespace
// of its own (PrivateSharedMemory.h), every Link ID whose record exists (another instance of
// the user's, such as a DAW that is open) is marked taken in the private folder by a live
// Lumora and a live Tessik lock file, so that the bundles loaded next choose the first Link ID
// that no record holds.
class ScopedPrivateLinkFolder
{
public:
    ScopedPrivateLinkFolder();
    ~ScopedPrivateLinkFolder();

    // Where the link keeps its folders now.
    juce::File linkFolder() const;

    // The Link ID an instance of the pair loaded now starts on when it is the only one: the
    // first not marked taken (1 in a namespace of the program's own).
    int firstFreeLinkId() const;

private:
    juce::String previousHome;
    bool hadHome = false;
    juce::File home;
    juce::Array<int> takenLinkIds;

    ScopedPrivateLinkFolder (const ScopedPrivateLinkFolder&) = delete;
    ScopedPrivateLinkFolder& operator= (const ScopedPrivateLinkFolder&) = delete;
};

// The host-side state round trip: the state of `a` handed to `b`, then read back from `b`.
juce::MemoryBlock roundTripState (juce::AudioPluginInstance& a, juce::AudioPluginInstance& b);
