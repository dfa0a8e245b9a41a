/*
 * Sets up what the host tests share: a link folder of their own for the whole run, a direct read
 * of a module's factory, and helpers that unwrap and rewrap the state a host keeps. readFactory
 * enters the module, reads factory and class info through the first, second and third factory
 * interfaces, asks for a foreign class ID, releases what it obtained and exits the module. The
 * state helpers nest the plug-in's binary XML inside the host's XML, so savedParameterValue goes
 * from host state to IComponent bytes to XML to the element of that id. On Linux
 * ScopedPrivateLinkFolder changes HOME for the whole process, so linkFolder answers differently
 * while one lives.
 */
#include "HostFixture.h"
#include "LoadedModule.h"
#include "PrivateSharedMemory.h"

#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkPlatform.h"
#include "gainpair/settings/LinkId.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using namespace Steinberg;

namespace
{
    // The whole host test program runs with a link folder of its own, so loading the pair's
    // bundles never touches a real lock file.
    struct PrivateLinkFolderForTheRun : ::testing::Environment
    {
        std::unique_ptr<ScopedPrivateLinkFolder> folder;

        void SetUp() override { folder = std::make_unique<ScopedPrivateLinkFolder>(); }
        void TearDown() override { folder.reset(); }
    };

    // Registered during static initialisation: gtest takes ownership and calls SetUp before the
    // first test and TearDown after the last, so every test in the program runs inside the private
    // folder.
    [[maybe_unused]] auto* const privateLinkFolder = ::testing::AddGlobalTestEnvironment (new PrivateLinkFolderForTheRun());

    // Which byte of the 16 holds byte k (most significant first) of word w. Linux: every word
    // most significant byte first. Windows (the SDK's COM-compatible layout): word 0 least
    // significant byte first, word 1 as bits 16-23, 24-31, 0-7, 8-15, words 2 and 3 in order.
    constexpr int cidByteIndex (int w, int k)
    {
       #if JUCE_WINDOWS
        // Example on Windows: byte 0 of word 1 (its most significant) sits at index 5, byte 1 of
        // word 2 at 9; on Linux byte 0 of word 1 sits at 4.
        constexpr int word0[] = { 3, 2, 1, 0 };
        constexpr int word1[] = { 5, 4, 7, 6 };
        return w == 0 ? word0[k] : (w == 1 ? word1[k] : w * 4 + k);
       #else
        return w * 4 + k;
       #endif
    }

    std::array<juce::uint32, 4> cidWords (const TUID cid)
    {
        // Each word is built by shifting in its four bytes, most significant first; the uint8 cast
        // stops a negative char from filling the upper bits with ones. Bytes 0x12 0x34 0x56 0x78
        // at word 0's indices give 0x12345678.
        std::array<juce::uint32, 4> words {};
        for (int w = 0; w < 4; ++w)
            for (int k = 0; k < 4; ++k)
                words[(size_t) w] = (words[(size_t) w] << 8) | (juce::uint8) cid[cidByteIndex (w, k)];
        return words;
    }

    juce::String fromWide (const char16* text)
    {
        // The SDK's char16 units are read as JUCE's UTF-16 units, up to the terminating zero.
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }
}

ScopedPrivateLinkFolder::ScopedPrivateLinkFolder()
{
   #if JUCE_WINDOWS
    linkFolder().deleteRecursively();
   #else
    // The old HOME is kept, with hadHome telling an unset HOME from a set one, so the destructor
    // can restore it exactly.
    if (const char* h = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = h;
    }

    // getNonexistentChildFile picks a fresh name when kv_host_home already exists, so a leftover
    // folder is never reused.
    home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kv_host_home", "", false);
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // Without a namespace of its own: every Link ID whose record the user holds (POSIX shared
    // memory shows it under /dev/shm) gets a live Lumora and a live Tessik lock file here.
    if (! PrivateSharedMemory::isPrivate())
    {
        // One timestamp for every lock file written here, so all read as written at the same
        // moment.
        const auto now = LinkPlatform::nowMs();
        // Every ID of the inclusive LinkId range is checked, but only IDs whose record file exists
        // are marked.
        for (int id = LinkId::min; id <= LinkId::max; ++id)
        {
            if (! juce::File ("/dev/shm" + LinkPlatform::systemRecordName (id)).exists())
                continue;

            // Both lock files of one ID share one instance id, so they read as a single instance
            // of the pair; the ID goes into takenLinkIds for firstFreeLinkId.
            const auto instance = LinkLockFiles::makeInstanceId();
            LinkLockFiles::writeLockFile (id, LinkLockFiles::Kind::lumora, instance, LinkLockFiles::lumoraText (now, 0), true);
            LinkLockFiles::writeLockFile (id, LinkLockFiles::Kind::tessik, instance, LinkLockFiles::tessikText (now), true);
            takenLinkIds.add (id);
        }
    }
   #endif
}

// Undoes the constructor: HOME is restored or unset as it was found, then the temporary home, with
// the lock files written under it, is deleted.
ScopedPrivateLinkFolder::~ScopedPrivateLinkFolder()
{
   #if JUCE_WINDOWS
    linkFolder().deleteRecursively();
   #else
    if (hadHome)
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");

    home.deleteRecursively();
   #endif
}

juce::File ScopedPrivateLinkFolder::linkFolder() const
{
    // JUCE names the same folder as the link (Linux: ~/.config, which follows HOME; Windows:
    // the roaming application-data folder).
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("GainLink");
}

int ScopedPrivateLinkFolder::firstFreeLinkId() const
{
    int id = LinkId::min;
    // Stops at LinkId::max even when that ID is taken, so with every ID taken the answer is max.
    // Example: min and min+1 taken gives min+2.
    while (takenLinkIds.contains (id) && id < LinkId::max)
        ++id;
    return id;
}

// Fields stay at their defaults where a step fails: a failed entry leaves loaded and exited false,
// and a missing factory leaves createsForeignClass true.
FactoryDump readFactory (const juce::File& bundle, const std::array<juce::uint32, 4>& foreignCid)
{
    FactoryDump dump;
    const LoadedModule module (moduleBinary (bundle));

    if (module.enter())
    {
        if (auto* factory = module.factory())
        {
            dump.loaded = true;
            PFactoryInfo info;
            factory->getFactoryInfo (&info);
            dump.vendor = info.vendor;
            dump.url = info.url;
            dump.email = info.email;
            dump.flags = info.flags;

            IPluginFactory2* f2 = nullptr;
            IPluginFactory3* f3 = nullptr;
            // A failed query leaves the class loop with the basic info only for that interface's
            // fields; whatever was obtained is released at the end.
            dump.hasFactory2 = factory->queryInterface (IPluginFactory2::iid, (void**) &f2) == kResultOk && f2 != nullptr;
            dump.hasFactory3 = factory->queryInterface (IPluginFactory3::iid, (void**) &f3) == kResultOk && f3 != nullptr;

            for (int32 i = 0; i < factory->countClasses(); ++i)
            {
                FactoryClass c;
                PClassInfo basic;
                factory->getClassInfo (i, &basic);
                c.cid = cidWords (basic.cid);
                // cidBytes keep the module's own byte order, while cid is normalised to words
                // through cidByteIndex, so tests can check both.
                for (size_t b = 0; b < 16; ++b)
                    c.cidBytes[b] = (juce::uint8) basic.cid[b];
                c.cardinality = basic.cardinality;
                c.category = basic.category;
                c.name = basic.name;

                if (f2 != nullptr)
                {
                    PClassInfo2 info2;
                    f2->getClassInfo2 (i, &info2);
                    c.subCategories = info2.subCategories;
                    c.vendor = info2.vendor;
                    c.version = info2.version;
                    c.sdkVersion = info2.sdkVersion;
                    c.classFlags = info2.classFlags;
                }

                if (f3 != nullptr)
                {
                    PClassInfoW infoW;
                    f3->getClassInfoUnicode (i, &infoW);
                    c.wideName = fromWide (infoW.name);
                    c.wideVendor = fromWide (infoW.vendor);
                    c.wideVersion = fromWide (infoW.version);
                    c.wideSubCategories = infoW.subCategories;
                }

                dump.classes.push_back (c);
            }

            // The foreign ID is laid out with the same mapping cidWords reads, e.g. word 0 of
            // 0x12345678 puts 0x12 at index 0 on Linux.
            TUID foreign {};
            for (int w = 0; w < 4; ++w)
                for (int k = 0; k < 4; ++k)
                    foreign[cidByteIndex (w, k)] = (char) ((foreignCid[(size_t) w] >> (24 - 8 * k)) & 0xff);

            void* obj = nullptr;
            const auto result = factory->createInstance (foreign, FUnknown::iid, &obj);
            dump.createsForeignClass = result == kResultOk && obj != nullptr;
            // Any object handed back is released even when the result is not kResultOk.
            if (obj != nullptr)
                static_cast<FUnknown*> (obj)->release();

            if (f2 != nullptr) f2->release();
            if (f3 != nullptr) f3->release();
            factory->release();
        }

        // Exit comes only after every interface and the factory have been released.
        dump.exited = module.exit();
    }

    return dump;
}

juce::MemoryBlock componentBytes (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    // An empty block comes back when the host state is not JUCE's binary XML or holds no
    // IComponent element; the base64 is the element's whole sub-text.
    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (outer != nullptr && outer->getChildByName ("IComponent") != nullptr)
        component.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText());
    return component;
}

juce::MemoryBlock hostStateWith (const juce::MemoryBlock& component)
{
    // The inverse of componentBytes: the component's bytes go back in as base64 under IComponent.
    juce::XmlElement outer ("VST3PluginState");
    outer.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (outer, hostState);
    return hostState;
}

std::unique_ptr<juce::XmlElement> pluginXml (const juce::MemoryBlock& hostState)
{
    // Null when the host state yields no component bytes or those are not JUCE's binary XML.
    const auto component = componentBytes (hostState);
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

juce::MemoryBlock hostStateOf (const juce::XmlElement& plugin)
{
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (plugin, component);
    return hostStateWith (component);
}

float savedParameterValue (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    const auto xml = pluginXml (state);
    // Only the top-level children are searched by their id attribute; NaN comes back when the
    // state cannot be read or has no such id, so EXPECT_NEAR against any value fails.
    const auto* param = xml != nullptr ? xml->getChildByAttribute ("id", id) : nullptr;
    return param != nullptr ? (float) param->getDoubleAttribute ("value") : std::numeric_limits<float>::quiet_NaN();
}

juce::MemoryBlock roundTripState (juce::AudioPluginInstance& a, juce::AudioPluginInstance& b)
{
    juce::MemoryBlock state, back;
    a.getStateInformation (state);
    // b's state is replaced with a's, and the bytes b then reports are returned, to compare with
    // a's own.
    b.setStateInformation (state.getData(), (int) state.getSize());
    b.getStateInformation (back);
    return back;
}
