// What a host may hand each module that it should not: saved states with a broken trailing
// section of the framework's own or XML that once got through the state screen, and blocks
// longer than it announced.
#include "Bundles.h"
#include "HostFixture.h"
#include "common/HostileStates.h"
#include "common/NumberTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
    // Instantiated once per bundle case from bundles(), and each instance is named after the
    // bundle's name.
    class HostileHost : public ::testing::TestWithParam<BundleCase>
    {
    protected:
        // A fixture member, so it outlives every plugin instance a test body loads.
        ScopedPrivateLinkFolder linkFolder;

        // Each call gives a separate, fresh instance of the same bundle, so a test can compare a
        // changed instance with an untouched one. A null result means the load failed, and every
        // caller asserts against that.
        std::unique_ptr<juce::AudioPluginInstance> load()
        {
            return loadThroughJuceHost (bundleFile (GetParam().bundlePath));
        }
    };

    // Left and right differ, so that a sample taken from the wrong channel shows.
    void fillSignal (juce::AudioBuffer<float>& buffer, int startSample)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The phase comes from the absolute sample index, so a buffer filled from startSample
            // holds the same samples that a longer buffer filled from 0 holds at those indices;
            // the block-size test joins pieces on this.
            const auto n = (float) (startSample + i);
            buffer.setSample (0, i, 0.4f * std::sin (0.013f * n));
            buffer.setSample (1, i, 0.3f * std::cos (0.029f * n) - 0.1f);
        }
    }
}

TEST_P (HostileHost, StateWithAnImpossiblePrivateSectionSizeChangesNothing)
{
    // The carrier is a real state of another instance, so that a state that got through would
    // change the first parameter.
    auto source = load();
    auto plugin = load();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (plugin, nullptr);
    source->getParameters()[0]->setValueNotifyingHost (0.3f);

    juce::MemoryBlock carrierState, before;
    source->getStateInformation (carrierState);
    plugin->getStateInformation (before);
    const float valueBefore = plugin->getParameters()[0]->getValue();
    // If the plugin's default already equalled the source's value, an accepted hostile state could
    // not be told from a rejected one, so the test stops here.
    ASSERT_NE (valueBefore, source->getParameters()[0]->getValue());

    // The component's bytes end with: int64 0, the private data, its int64 size, "JUCEPrivateData".
    const auto component = componentBytes (carrierState);
    const size_t identifierSize = std::strlen ("JUCEPrivateData");
    // The identifier, the 8-byte size and the leading 8-byte zero must all fit, so 15 + 16 bytes
    // is the least a valid component can hold.
    ASSERT_GT (component.getSize(), identifierSize + 16);
    ASSERT_EQ (std::memcmp ((const char*) component.getData() + component.getSize() - identifierSize,
                            "JUCEPrivateData", identifierSize), 0);

    // Each declared size is more than the bytes present. The last one, the whole component's size,
    // cannot fit either, because the identifier, the size field and the leading zero also take
    // room.
    for (const juce::uint64 declared : { (juce::uint64) 0x7FFFFFF0, (juce::uint64) 0xFFFFFFFF,
                                         (juce::uint64) 0xFFFFFFFFFFFFFFFFull, (juce::uint64) component.getSize() })
    {
        SCOPED_TRACE (juce::String::toHexString ((juce::int64) declared).toStdString());
        auto hostile = component;
        // Overwrites only the 8-byte size field just before the 15-byte identifier, in host byte
        // order; the private data and the identifier stay as they were.
        std::memcpy ((char*) hostile.getData() + hostile.getSize() - identifierSize - 8, &declared, 8);
        const auto hostState = hostStateWith (hostile);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());

        juce::MemoryBlock after;
        plugin->getStateInformation (after);
        EXPECT_EQ (after, before);
        EXPECT_EQ (plugin->getParameters()[0]->getValue(), valueBefore);
    }

    // The carrier itself, unharmed, loads.
    plugin->setStateInformation (carrierState.getData(), (int) carrierState.getSize());
    EXPECT_NEAR (plugin->getParameters()[0]->getValue(), source->getParameters()[0]->getValue(), 1.0e-4f);
}

TEST_P (HostileHost, StatesThatOnceGotThroughTheScreenChangeNothing)
{
    auto plugin = load();
    auto reload = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (reload, nullptr);
    plugin->getParameters()[0]->setValueNotifyingHost (0.3f);
    // Prepared once before the loop so that processBlock can run after every hostile load;
    // releaseResources at the end pairs with it.
    plugin->prepareToPlay (48000.0, 256);

    // The module's own state names its root element and its parameters.
    juce::MemoryBlock before;
    plugin->getStateInformation (before);
    // The root tag and the first PARAM's id are read from the module's own state, so the hostile
    // blobs use this module's real names.
    const auto xml = pluginXml (before);
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("PARAM"), nullptr);
    const auto root = xml->getTagName().toStdString();
    const auto param = xml->getChildByName ("PARAM")->getStringAttribute ("id").toStdString();

    // Each case is checked three ways: the saved bytes are unchanged, the output is finite, and a
    // save-and-reload reproduces before. Hidden state left by a hostile load would show in at
    // least one of them.
    for (const auto& c : HostileStates::all (root, param))
    {
        SCOPED_TRACE (c.name);
        const auto hostState = hostStateWith (c.blob);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());

        juce::MemoryBlock after;
        plugin->getStateInformation (after);
        EXPECT_EQ (after, before);

        // It keeps processing, and what it saves reloads to the same state.
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 256);
        fillSignal (buffer, 0);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        // The fresh reload instance must come out byte-identical to the state before any hostile
        // load.
        EXPECT_EQ (roundTripState (*plugin, *reload), before);
    }

    plugin->releaseResources();
}

TEST_P (HostileHost, SavedNumbersRunAsTheirPlainFormsDo)
{
    auto plugin = load();
    auto plain = load();
    auto reload = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (reload, nullptr);

    juce::MemoryBlock own;
    plugin->getStateInformation (own);
    const auto xml = pluginXml (own);
    ASSERT_NE (xml, nullptr);

    // The module's own state with every parameter value in it, at any depth, written so.
    const auto stateWithValues = [&xml] (const juce::String& text)
    {
        // Copies the parsed state, so every call starts from the module's own unmodified XML.
        juce::XmlElement state (*xml);
        // A std::function is used because a lambda cannot name itself to recurse. Only attributes
        // already called value are rewritten, so element names and ids stay intact at every depth.
        std::function<void (juce::XmlElement&)> write = [&] (juce::XmlElement& e)
        {
            for (auto* child : e.getChildIterator())
            {
                if (child->hasAttribute ("value"))
                    child->setAttribute ("value", text);
                write (*child);
            }
        };
        write (state);
        return hostStateOf (state);
    };

    const auto values = [] (juce::AudioPluginInstance& p)
    {
        std::vector<float> v;
        for (auto* prm : p.getParameters())
            v.push_back (prm->getValue());
        return v;
    };

    for (const auto& n : NumberTexts::all())
    {
        SCOPED_TRACE (n.why);
        // The two states differ only in how the number is written: n.text against juce::String of
        // n.meaning. The parameter values must then match exactly, not approximately.
        const auto written = stateWithValues (n.text), asPlain = stateWithValues (juce::String (n.meaning));
        plugin->setStateInformation (written.getData(), (int) written.getSize());
        plain->setStateInformation (asPlain.getData(), (int) asPlain.getSize());
        EXPECT_EQ (values (*plugin), values (*plain));

        // The written form must also survive a save and reload unchanged.
        roundTripState (*plugin, *reload);
        EXPECT_EQ (values (*reload), values (*plugin));
    }
}

TEST_P (HostileHost, BlockLongerThanAnnouncedComesOutAsInShorterBlocks)
{
    struct Case { int announced, sent; };
    // 65536 is 128 full blocks of 512. With 8192 and 8193, start 0 gives n = 8192, start 8192
    // gives n = jmin (8192, 1) = 1, and start 16384 ends the loop.
    const Case cases[] = { { 512, 65536 }, { 8192, 8193 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sent) + " samples after " + juce::String (c.announced));
        auto plugin = load();
        auto reference = load();
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (reference, nullptr);

        // Both instances get the same parameter value and the same announced size, so the length
        // of the processed block is the only difference between them.
        for (auto* p : { plugin.get(), reference.get() })
        {
            p->getParameters()[0]->setValueNotifyingHost (0.3f);
            p->prepareToPlay (48000.0, c.announced);
        }

        juce::MidiBuffer midi;
        juce::AudioBuffer<float> whole (2, c.sent);
        fillSignal (whole, 0);
        plugin->processBlock (whole, midi);

        // The same signal in blocks of the announced size.
        juce::AudioBuffer<float> expected (2, c.sent);
        for (int start = 0; start < c.sent; start += c.announced)
        {
            const int n = juce::jmin (c.announced, c.sent - start);
            juce::AudioBuffer<float> piece (2, n);
            // Filled from start, so the pieces join into exactly the signal that whole holds.
            fillSignal (piece, start);
            reference->processBlock (piece, midi);
            for (int ch = 0; ch < 2; ++ch)
                expected.copyFrom (ch, start, piece, ch, 0, n);
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE (ch);
            // memcmp demands bit-identical output. The separate check on the last sample prints
            // both values when they differ, which the memcmp result does not.
            EXPECT_EQ (std::memcmp (whole.getReadPointer (ch), expected.getReadPointer (ch),
                                    sizeof (float) * (size_t) c.sent), 0);
            EXPECT_EQ (whole.getSample (ch, c.sent - 1), expected.getSample (ch, c.sent - 1));
        }

        plugin->releaseResources();
        reference->releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (Modules, HostileHost, ::testing::ValuesIn (bundles()),
                          [] (const auto& info) { return std::string (info.param.name); });
