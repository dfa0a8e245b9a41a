// Loading a preset in a host that holds a lock around the load and takes it again when the
// plug-in asks for a restart, as Ardour 7.3 does (LockingHost.h): each bundle with its editor
// never opened, loaded from another thread, and with its editor open.
#include "Bundles.h"
#include "HostFixture.h"
#include "LockingHost.h"

#include "common/MessageLoop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>
#include <tuple>

using namespace Steinberg;

namespace
{
    struct LoadCase
    {
        const char* name;
        bool editorOpen;     // the host's thread runs the plug-in's messages through its run loop
        bool workerThread;   // the host loads on a thread of its own
    };

    void PrintTo (const LoadCase& c, std::ostream* os) { *os << c.name; }

    const LoadCase loadCases[] = {
        { "EditorNeverOpened", false, false },
        { "LoadedOnAWorkerThread", false, true },
       #if JUCE_LINUX
        // On Windows the host's thread runs the plug-in's messages in every case.
        { "EditorOpen", true, false },
       #endif
    };

    // A preset of the bundle: its component state with the first parameter and its own bypass
    // away from their defaults, and every parameter's value in it by its VST3 ID, as JUCE's
    // hosting saved them.
    struct Preset
    {
        juce::MemoryBlock component;
        LockingHost::Values values;
    };

    Preset makePreset (const BundleCase& bundle)
    {
        Preset preset;
        auto source = loadThroughJuceHost (bundleFile (bundle.bundlePath));
        if (source == nullptr)
            return preset;

        source->getParameters()[0]->setValueNotifyingHost (0.3f);
        if (auto* bypass = parameterNamed (*source, "Bypass"))
            bypass->setValueNotifyingHost (1.0f);

        juce::MemoryBlock state;
        source->getStateInformation (state);
        preset.component = componentBytes (state);

        for (auto* p : source->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                preset.values[(Vst::ParamID) hosted->getParameterID().getLargeIntValue()] = p->getValue();

        return preset;
    }

    void expectValues (const LockingHost::Values& actual, const LockingHost::Values& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (const auto& [id, value] : expected)
        {
            const auto it = actual.find (id);
            ASSERT_NE (it, actual.end()) << "parameter " << id;
            EXPECT_NEAR (it->second, value, 1.0e-6) << "parameter " << id;
        }
    }

    class PresetLoad : public ::testing::TestWithParam<std::tuple<BundleCase, LoadCase>>
    {
    protected:
        const BundleCase& bundle() const { return std::get<0> (GetParam()); }
        const LoadCase& loadCase() const { return std::get<1> (GetParam()); }

        // The host ready, with its editor open where the case has it, and the preset loaded.
        LockingHost::Load load (LockingHost& host, const Preset& preset) const
        {
            if (! host.ready())
            {
                ADD_FAILURE() << "the host did not get a component and a controller";
                return {};
            }

           #if JUCE_LINUX
            if (loadCase().editorOpen && ! host.openEditor())
                ADD_FAILURE() << "the editor did not open";
           #endif

            LockingHost::Load result;
            if (loadCase().workerThread)
                std::thread ([&] { result = host.loadPreset (preset.component); }).join();
            else
                result = host.loadPreset (preset.component);
            return result;
        }
    };
}

// Mend (JUCE's VST3 wrapper): the controller does not call back into the host from inside
// setComponentState, which hangs Ardour 7.3; it tells the host that the values changed once
// the call has returned, and what the host reads meanwhile is the preset's already.
TEST_P (PresetLoad, TheHostLearnsThePresetsValuesOnceTheLoadHasReturned)
{
    const auto preset = makePreset (bundle());
    ASSERT_FALSE (preset.values.empty());

    LockingHost host (bundleFile (bundle().bundlePath));
    ASSERT_NE (host.values(), preset.values) << "the preset changes nothing";

    const auto loaded = load (host, preset);
    EXPECT_EQ (loaded.componentResult, kResultOk);
    // Ardour reads the values itself right after a load only when it succeeded.
    EXPECT_EQ (loaded.controllerResult, kResultOk);
    expectValues (loaded.values, preset.values);

    ASSERT_TRUE (host.waitForRestart (5000)) << "the host never heard that the values changed";
    const auto restarts = host.restarts();
    for (const auto& r : restarts)
    {
        EXPECT_FALSE (r.fromInsideTheLoad) << "restartComponent called from inside the load";
        EXPECT_FALSE (r.gaveUpWaitingForLock) << "Ardour would have hung waiting for its lock";
    }

    const auto& last = restarts.back();
    EXPECT_NE (last.flags & Vst::kParamValuesChanged, 0);
    expectValues (last.values, preset.values);
}

// Mend (JUCE's VST3 wrapper): a host that lets go of the plug-in right after the load (Ardour's
// handler goes with the plug-in) is not called once it has removed its handler.
TEST_P (PresetLoad, AHostThatLetsGoRightAfterTheLoadIsNotCalledAgain)
{
    const auto preset = makePreset (bundle());
    LockingHost host (bundleFile (bundle().bundlePath));
    load (host, preset);

    host.releasePlugIn();
    testloop::run (300);

    for (const auto& r : host.restarts())
        EXPECT_FALSE (r.afterHandlerRemoved) << "restartComponent after the host removed its handler";
}

INSTANTIATE_TEST_SUITE_P (Bundles, PresetLoad,
                          ::testing::Combine (::testing::ValuesIn (bundles()), ::testing::ValuesIn (loadCases)),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
                          });
