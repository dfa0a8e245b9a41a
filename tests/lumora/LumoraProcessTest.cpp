// A Lumora instance and a master Lumora in another process: the other process is a forked
// child that plays the master through the link's own record and lock-file operations.
#include "LinkSandbox.h"

#include "common/LinkTimerTestAccess.h"
#include "gainpair_link/LinkTestSupport.h"
#include "common/FullSharedMemory.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sys/wait.h>

namespace
{
    void setParam (LumoraAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    void block (LumoraAudioProcessor& p)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }
}

TEST (LumoraAcrossProcesses, FollowsAMasterElsewhereAndLeadsWhenItCrashes)
{
    LinkSandbox sandbox;
    sandbox.env.useManualClock (1'700'000'000'000);

    LumoraAudioProcessor a;
    a.prepareToPlay (48000.0, 64);
    ASSERT_EQ (a.getCurrentLinkId(), 1);
    setParam (a, "gain", -4.0f);

    linktest::Pipe ready, done;
    const pid_t pid = ::fork();

    if (pid == 0)
    {
        // The other process: a Lumora instance with letter 'Q' that claimed master and
        // publishes +11 dB, bypassed. It ends without any clean-up, as a crashed host would.
        GainLinkChannel channel;
        int failures = 0;
        if (! LinkLockFiles::writeLockFile (1, LinkLockFiles::Kind::lumora, "other_1_2",
                                            LinkLockFiles::lumoraText (LinkPlatform::nowMs(), 'Q'), true))
            failures |= 1;
        if (! channel.create (1, 11.0f, true) || ! channel.setMasterLetter ('Q'))
            failures |= 2;
        channel.publish (11.0f, true);
        ready.send ('r');
        done.receive();
        ::_exit (failures);
    }

    ASSERT_GT (pid, 0);
    ASSERT_EQ (ready.receive(), 'r');

    for (int i = 0; i < 6; ++i)
    {
        sandbox.env.advance (100);
        LinkTimerTestAccess::tick (a);
    }

    EXPECT_TRUE (a.hasMultipleInstances());
    EXPECT_EQ (a.getLinkRole(), LinkRole::slave);
    EXPECT_NEAR (a.getGainDb(), 11.0f, 0.005f);
    EXPECT_TRUE (a.isBypassed());
    block (a);
    EXPECT_EQ (a.getDisplayGainDb(), 11.0f);

    done.send ('k');
    int status = 0;
    ::waitpid (pid, &status, 0);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);

    // The master's lock file stops counting 6 s after its last write; the instance that is
    // left alone leads and publishes, the crashed master's letter still in the record.
    for (int i = 0; i < 70; ++i)
    {
        sandbox.env.advance (100);
        LinkTimerTestAccess::tick (a);
    }
    EXPECT_EQ (a.getLinkRole(), LinkRole::alone);
    EXPECT_FALSE (a.hasMultipleInstances());

    setParam (a, "gain", 2.0f);

    block (a);
    const auto r = sandbox.record (1);
    EXPECT_EQ (r.masterLetter, 'Q');
    EXPECT_EQ (r.valid, 1);
    EXPECT_EQ (r.gainDb, 2.0f);
    EXPECT_EQ (r.bypassed, 1);
    EXPECT_EQ (r.lastUpdateMs, LinkPlatform::nowMs());
}

TEST (LumoraFullSharedMemory, KeepsProcessingAndLinksOnceThereIsRoom)
{
    // The whole run happens in a child of its own (the test program started again), whose
    // /dev/shm is a tiny full tmpfs. Each failed step ends it with its own code; a crash on
    // the first store into a page the filesystem cannot give ends it with SIGBUS.
    const int probe = linktest::runInChild ([] { return fullshm::mountFullSharedMemory().empty() ? 0 : 1; });
    if (probe != 0)
        GTEST_SKIP() << "no tiny /dev/shm can be mounted here (no permission for a mount namespace)";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
    {
        const auto run = []
        {
            if (! fullshm::mountFullSharedMemory().empty())
                return 10;

            LinkSandbox sandbox;
            LumoraAudioProcessor lumora;
            lumora.prepareToPlay (48000.0, 64);
            setParam (lumora, "gain", 6.0f);
            lumora.prepareToPlay (48000.0, 64);

            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;

            for (int tick = 0; tick < 50; ++tick)
            {
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);
                lumora.processBlock (buffer, midi);
                LinkTimerTestAccess::tick (lumora);
            }

            if (sandbox.record (1).mapped)
                return 11;   // no record can have been made
            if (std::abs (buffer.getSample (1, 63) - 0.5f * std::pow (10.0f, 0.3f)) > 1.0e-4f)
                return 12;   // the gain is applied all the same

            fullshm::makeRoom();

            for (int tick = 0; tick < 20; ++tick)   // the longest wait between attempts
                LinkTimerTestAccess::tick (lumora);

            lumora.processBlock (buffer, midi);
            const auto record = sandbox.record (1);
            return record.mapped && record.valid == 1 && record.gainDb == 6.0f ? 0 : 13;
        };

        std::_Exit (run());
    },
    ::testing::ExitedWithCode (0), "");
}
