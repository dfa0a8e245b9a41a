#include "HostFixture.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>

using namespace Steinberg;

namespace
{
    // The pair's bundles join the gain link in the user's application-data folder. The whole
    // host test program runs with a home folder of its own, so no real lock file is touched.
    struct PrivateHome : ::testing::Environment
    {
        juce::File home;

        void SetUp() override
        {
            home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getNonexistentChildFile ("kv_host_home", "", false);
            home.createDirectory();
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }

        void TearDown() override
        {
            home.deleteRecursively();
        }
    };

    [[maybe_unused]] auto* const privateHome = ::testing::AddGlobalTestEnvironment (new PrivateHome());

    std::array<juce::uint32, 4> cidWords (const TUID cid)
    {
        // The Linux SDK lays a class ID out as four words, each most significant byte first.
        std::array<juce::uint32, 4> words {};
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                words[(size_t) w] = (words[(size_t) w] << 8) | (juce::uint8) cid[w * 4 + b];
        return words;
    }

    juce::String fromWide (const char16* text)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    juce::File moduleBinary (const juce::File& bundle)
    {
        return bundle.getChildFile ("Contents").getChildFile ("x86_64-linux")
                     .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    }
}

FactoryDump readFactory (const juce::File& bundle, const std::array<juce::uint32, 4>& foreignCid)
{
    FactoryDump dump;
    auto* handle = dlopen (moduleBinary (bundle).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return dump;

    using EntryFn = bool (*) (void*);
    using ExitFn = bool (*)();
    using FactoryFn = IPluginFactory* (*)();

    auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry"));
    auto exitFn = reinterpret_cast<ExitFn> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory"));

    if (entry != nullptr && exitFn != nullptr && getFactory != nullptr && entry (handle))
    {
        if (auto* factory = getFactory())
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
            dump.hasFactory2 = factory->queryInterface (IPluginFactory2::iid, (void**) &f2) == kResultOk && f2 != nullptr;
            dump.hasFactory3 = factory->queryInterface (IPluginFactory3::iid, (void**) &f3) == kResultOk && f3 != nullptr;

            for (int32 i = 0; i < factory->countClasses(); ++i)
            {
                FactoryClass c;
                PClassInfo basic;
                factory->getClassInfo (i, &basic);
                c.cid = cidWords (basic.cid);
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

            TUID foreign {};
            for (int w = 0; w < 4; ++w)
                for (int b = 0; b < 4; ++b)
                    foreign[w * 4 + b] = (char) ((foreignCid[(size_t) w] >> (24 - 8 * b)) & 0xff);

            void* obj = nullptr;
            const auto result = factory->createInstance (foreign, FUnknown::iid, &obj);
            dump.createsForeignClass = result == kResultOk && obj != nullptr;
            if (obj != nullptr)
                static_cast<FUnknown*> (obj)->release();

            if (f2 != nullptr) f2->release();
            if (f3 != nullptr) f3->release();
            factory->release();
        }

        exitFn();
    }

    dlclose (handle);
    return dump;
}

std::unique_ptr<juce::AudioPluginInstance> loadThroughJuceHost (const juce::File& bundle, double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
        return nullptr;

    juce::String error;
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());
    return manager.createPluginInstance (*found[0], sampleRate, blockSize, error);
}

juce::MemoryBlock componentBytes (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (outer != nullptr && outer->getChildByName ("IComponent") != nullptr)
        component.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText());
    return component;
}

juce::MemoryBlock hostStateWith (const juce::MemoryBlock& component)
{
    juce::XmlElement outer ("VST3PluginState");
    outer.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (outer, hostState);
    return hostState;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

ScopedTemporaryHome::ScopedTemporaryHome()
{
    if (const char* home = std::getenv ("HOME"))
    {
        hadHome = true;
        previous = home;
    }
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getNonexistentChildFile ("kv_host_test_home", "", false);
    folder.createDirectory();
    ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
}

ScopedTemporaryHome::~ScopedTemporaryHome()
{
    if (hadHome)
        ::setenv ("HOME", previous.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");
    folder.deleteRecursively();
}

juce::MemoryBlock roundTripState (juce::AudioPluginInstance& a, juce::AudioPluginInstance& b)
{
    juce::MemoryBlock state, back;
    a.getStateInformation (state);
    b.setStateInformation (state.getData(), (int) state.getSize());
    b.getStateInformation (back);
    return back;
}
