// The bundles' editors opened and closed as Linux hosts do it (HostEditorWindow.h): built on
// the host's thread, several views on the host's one run loop, automation arriving from the
// host's audio thread, windows the host destroys before it removes the view.
#include "HostEditorWindow.h"
#include "HostFixture.h"

#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkPlatform.h"

#include "common/MessageLoop.h"
#include "common/TolerantXErrors.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> load (const char* bundlePath)
    {
        auto plugin = loadThroughJuceHost (bundleFile (bundlePath), 48000.0, 480);
        if (plugin != nullptr)
            plugin->prepareToPlay (48000.0, 480);
        return plugin;
    }

    // A host's automation: the parameter's new value goes to the plug-in with the next block,
    // processed on the host's audio thread, so the editor hears of it through its message loop.
    void automate (juce::AudioPluginInstance& plugin, const char* parameterName, float normalised)
    {
        auto* parameter = parameterNamed (plugin, parameterName);
        ASSERT_NE (parameter, nullptr) << parameterName;

        std::thread audio ([&]
        {
            parameter->setValueNotifyingHost (normalised);
            juce::AudioBuffer<float> buffer (2, 480);
            buffer.clear();
            juce::MidiBuffer midi;
            plugin.processBlock (buffer, midi);
        });
        audio.join();
    }

    // Wendrax's linked rows: the link setting, the two parameters, the state and their values.
    struct LinkedRow
    {
        const char* setting;
        const char* a;
        const char* b;
        int state;
        float valueA, valueB;
    };

    // Every knob row linked or inverted, its two sides apart. Mid and side come last: their
    // knobs are attached after all the others.
    const LinkedRow linkedRows[] = {
        { "linkGain", "gainL", "gainR", 1, -20.0f, 5.0f },
        { "linkDelay", "delayL", "delayR", -1, 10.0f, 30.0f },
        { "linkFreq", "apFcL", "apFcR", 1, 300.0f, 5000.0f },
        { "linkPhase", "apPhaseL", "apPhaseR", -1, 40.0f, 120.0f },
        { "linkPan", "panL", "panR", -1, 20.0f, -70.0f },
        { "linkAsymRot", "asymmetry", "rotation", -1, 30.0f, -10.0f },
        { "linkQ", "apQL", "apQR", 1, 0.7f, 4.0f },
        { "linkMidSide", "midGain", "sideGain", 1, -6.0f, 3.0f },
    };

    // A Wendrax whose saved state links these rows at these values.
    std::unique_ptr<juce::AudioPluginInstance> loadLinkedWendrax (const std::vector<LinkedRow>& rows)
    {
        auto plugin = load (KV_BUNDLE_WENDRAX);
        if (plugin == nullptr)
            return nullptr;

        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        auto xml = pluginXml (state);
        if (xml == nullptr)
            return nullptr;

        // The values go wherever the state holds them: the live values and each slot's.
        const auto setValue = [&xml] (const char* id, float value)
        {
            for (auto* e : xml->getChildIterator())
                for (auto* p : { e, e->getChildByAttribute ("id", id) })
                    if (p != nullptr && p->getStringAttribute ("id") == id)
                        p->setAttribute ("value", value);
        };

        for (const auto& r : rows)
        {
            xml->setAttribute (r.setting, r.state);
            setValue (r.a, r.valueA);
            setValue (r.b, r.valueB);
        }

        const auto linked = hostStateOf (*xml);
        plugin->setStateInformation (linked.getData(), (int) linked.getSize());
        return plugin;
    }

    constexpr float sideNormalised (float dB) { return (dB + 48.0f) / 72.0f; }
    constexpr float gainNormalised (float dB) { return (dB + 100.0f) / 148.0f; }
}

// Mend: an editor built off the plug-in's message thread takes its knobs' values from the
// parameters at once, so their later arrival is no change and moves no linked partner.
TEST (HostEditors, WendraxOpensWithoutMovingItsLinkedRows)
{
    auto plugin = loadLinkedWendrax ({ std::begin (linkedRows), std::end (linkedRows) });
    ASSERT_NE (plugin, nullptr);
    for (const auto& r : linkedRows)
        ASSERT_FLOAT_EQ (savedParameterValue (*plugin, r.b), r.valueB) << r.b;

    HostEditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());

    // The host automates the side gain by +1 dB right after opening. The side knob is attached
    // last, so once its change has reached the mid gain every knob has been given its value.
    automate (*plugin, "Side", sideNormalised (4.0f));
    ASSERT_TRUE (testloop::run (5000, [&] { return savedParameterValue (*plugin, "midGain") != -6.0f; }));

    for (const auto& r : linkedRows)
    {
        SCOPED_TRACE (r.setting);
        const bool midSide = juce::String (r.setting) == "linkMidSide";
        EXPECT_NEAR (savedParameterValue (*plugin, r.a), midSide ? -5.0f : r.valueA, 1.0e-3f);
        EXPECT_NEAR (savedParameterValue (*plugin, r.b), midSide ? 4.0f : r.valueB, 1.0e-3f);
    }
}

//==============================================================================
// Mend (JUCE's VST3 wrapper): closing one of several views on the host's run loop leaves the
// module attached to that loop while the others live.
namespace
{
    struct CloseCase
    {
        const char* name;
        int closed;   // which of the two windows, in opening order
    };

    const CloseCase closeCases[] = { { "the first opened closes", 0 }, { "the second opened closes", 1 } };
}

TEST (HostEditors, ClosingOneOfTwoWendraxEditorsLeavesTheOtherFollowingItsParameters)
{
    for (const auto& c : closeCases)
    {
        SCOPED_TRACE (c.name);

        // Gain linked at its defaults, so that nothing but the run loop decides the outcome.
        const LinkedRow gainLinked { "linkGain", "gainL", "gainR", 1, 0.0f, 0.0f };
        std::unique_ptr<juce::AudioPluginInstance> plugins[] = { loadLinkedWendrax ({ gainLinked }),
                                                                 loadLinkedWendrax ({ gainLinked }) };
        ASSERT_NE (plugins[0], nullptr);
        ASSERT_NE (plugins[1], nullptr);

        std::unique_ptr<HostEditorWindow> windows[] = { std::make_unique<HostEditorWindow> (*plugins[0]),
                                                        std::make_unique<HostEditorWindow> (*plugins[1]) };
        windows[c.closed]->close();

        // The open editor's gain link carries an automated change of gainL over to gainR.
        auto& open = *plugins[1 - c.closed];
        automate (open, "Gain L", gainNormalised (3.0f));
        EXPECT_TRUE (testloop::run (3000, [&] { return savedParameterValue (open, "gainR") != 0.0f; }));
        EXPECT_NEAR (savedParameterValue (open, "gainR"), 3.0f, 1.0e-3f);
    }
}

TEST (HostEditors, ClosingOneOfTwoLumoraEditorsLeavesItsTimersRunning)
{
    ScopedPrivateLinkFolder linkFolder;
    const auto lumoraLockFiles = [&] { return linkFolder.linkFolder().findChildFiles (juce::File::findFiles, true, "lumora_*.lock"); };
    const auto foreign = lumoraLockFiles();   // where Link IDs are marked taken

    auto first = load (KV_BUNDLE_LUMORA);
    auto second = load (KV_BUNDLE_LUMORA);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    HostEditorWindow firstWindow (*first), secondWindow (*second);
    firstWindow.close();

    // Each instance rewrites its lock file every 2 s from its 100 ms timer.
    auto lockFiles = lumoraLockFiles();
    lockFiles.removeValuesIn (foreign);
    ASSERT_EQ (lockFiles.size(), 2);
    const auto closedAt = LinkPlatform::nowMs();
    EXPECT_TRUE (testloop::run (4000, [&]
    {
        for (const auto& f : lockFiles)
            if (LinkLockFiles::lastWriteMs (f) <= closedAt)
                return false;
        return true;
    })) << "lock files rewritten after an editor closed";
}

//==============================================================================
#if JUCE_LINUX
// Mend (JUCE's X11 code): Xlib's error handler is the host's, and some hosts end on any X
// error. A host may destroy the window it embedded a view in (and the plug-in's windows inside
// it) before it removes the view; what the plug-in then asks about its vanished windows must
// not reach the host's handler.
TEST (HostEditors, AViewWhoseWindowTheHostDestroyedRaisesNoErrorInTheHost)
{
    for (const char* path : { KV_BUNDLE_WENDRAX, KV_BUNDLE_LUMORA, KV_BUNDLE_TESSIK })
    {
        SCOPED_TRACE (path);
        auto plugin = load (path);
        ASSERT_NE (plugin, nullptr);
        HostEditorWindow window (*plugin);
        ASSERT_TRUE (window.isOpen());

        const xtest::ScopedXErrorLog log;
        xtest::destroyWindow (window.nativeWindow());
        window.close();   // the plug-in destroys its own window and waits for the server

        // The host's own connection (JUCE's hosting tidying its destroyed window) is the host's
        // business; any other connection in this process is the plug-in's.
        for (const auto& e : log.errors())
            EXPECT_EQ (e.display, HostEditorWindow::hostDisplay())
                << "X error " << e.errorCode << " of the plug-in, request " << xtest::requestName (e.requestCode);
    }
}
#endif
