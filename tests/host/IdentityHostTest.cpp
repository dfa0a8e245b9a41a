// What a host sees of each module before any audio runs: factory information, class entries
// and class IDs, read through the VST3 factory interfaces.
#include "Bundles.h"
#include "HostFixture.h"

#include <gtest/gtest.h>

namespace
{
    class ModuleIdentity : public ::testing::TestWithParam<BundleCase> {};
}

TEST_P (ModuleIdentity, FactoryInformation)
{
    const auto& m = GetParam();
    const auto dump = readFactory (bundleFile (m.bundlePath), m.foreignCid);

    ASSERT_TRUE (dump.loaded) << m.bundlePath;
    EXPECT_EQ (dump.vendor, "Kestrovane");
    EXPECT_EQ (dump.url, m.url);
    EXPECT_EQ (dump.email, m.email);
    EXPECT_EQ (dump.flags, 16);   // Unicode class infos offered
    EXPECT_TRUE (dump.hasFactory2);
    EXPECT_TRUE (dump.hasFactory3);
    EXPECT_FALSE (dump.createsForeignClass);
    EXPECT_TRUE (dump.exited);
}

TEST_P (ModuleIdentity, ClassEntries)
{
    const auto& m = GetParam();
    const auto dump = readFactory (bundleFile (m.bundlePath), m.foreignCid);
    ASSERT_EQ (dump.classes.size(), 2u);

    const char* categories[] = { "Audio Module Class", "Component Controller Class" };
    const juce::uint32 word1[] = { componentWord1, controllerWord1 };

    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (categories[i]);
        const auto& c = dump.classes[i];
        EXPECT_EQ (c.category, categories[i]);
        EXPECT_EQ (c.name, m.name);
        EXPECT_EQ (c.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (c.classFlags, 0u);
        EXPECT_EQ (c.subCategories, m.subCategories);
        EXPECT_EQ (c.vendor, "Kestrovane");
        EXPECT_EQ (c.version, "2.0.0");
        EXPECT_EQ (c.sdkVersion, "VST 3.7.2");   // the SDK compiled into Debian's JUCE

        EXPECT_EQ (c.wideName, juce::String (m.name));
        EXPECT_EQ (c.wideVendor, "Kestrovane");
        EXPECT_EQ (c.wideVersion, "2.0.0");
        EXPECT_EQ (c.wideSubCategories, juce::String (m.subCategories));

        const std::array<juce::uint32, 4> expected { classIdWord0, word1[i], m.manufacturer, m.pluginCode };
        EXPECT_EQ (c.cid, expected);
    }

    // Component and controller differ only in word 1.
    EXPECT_EQ (dump.classes[0].cid[0], dump.classes[1].cid[0]);
    EXPECT_NE (dump.classes[0].cid[1], dump.classes[1].cid[1]);
    EXPECT_EQ (dump.classes[0].cid[2], dump.classes[1].cid[2]);
    EXPECT_EQ (dump.classes[0].cid[3], dump.classes[1].cid[3]);
}

TEST_P (ModuleIdentity, LoadsInJuceHostWithItsName)
{
    const auto& m = GetParam();
    auto plugin = loadThroughJuceHost (bundleFile (m.bundlePath));
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), juce::String (m.name));
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Kestrovane");
    EXPECT_EQ (plugin->getPluginDescription().version, "2.0.0");
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST_P (ModuleIdentity, ClassIdBytesInThePlatformsLayout)
{
    const auto& m = GetParam();
    const auto dump = readFactory (bundleFile (m.bundlePath), m.foreignCid);
    ASSERT_EQ (dump.classes.size(), 2u);

    // Words 0 and 1 of the component and the controller ID, as the 16 bytes hold them.
   #if JUCE_WINDOWS
    // The SDK's COM-compatible layout: word 0 least significant byte first, word 1 as bits
    // 16-23, 24-31, 0-7, 8-15.
    const juce::uint8 head[2][8] = { { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA },
                                     { 0x01, 0xEF, 0xCD, 0xAB, 0x34, 0x12, 0xCD, 0xAB } };
   #else
    // Linux: each word most significant byte first.
    const juce::uint8 head[2][8] = { { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB },
                                     { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD } };
   #endif

    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i == 0 ? "component" : "controller");
        const auto& bytes = dump.classes[i].cidBytes;

        for (size_t b = 0; b < 8; ++b)
            EXPECT_EQ (bytes[b], head[i][b]) << "byte " << b;

        // Words 2 and 3 on every platform: the four characters of each code in reading order.
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ (bytes[8 + k], (juce::uint8) (m.manufacturer >> (24 - 8 * k))) << "byte " << 8 + k;
            EXPECT_EQ (bytes[12 + k], (juce::uint8) (m.pluginCode >> (24 - 8 * k))) << "byte " << 12 + k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Modules, ModuleIdentity, ::testing::ValuesIn (bundles()),
                          [] (const auto& info) { return std::string (info.param.name); });
