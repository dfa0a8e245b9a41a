// A Lumora instance whose shared memory is full: it keeps processing and links once there is
// room (POSIX shared memory only: a tiny full /dev/shm in a mount namespace of its own).
#include "LinkSandbox.h"

#include "common/FullSharedMemory.h"
#include "common/LinkTimerTestAccess.h"
#include "gainpair_link/LinkTestSupport.h"
#include "common/LumoraLinkSteps.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
    using lumorasteps::setParam;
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
