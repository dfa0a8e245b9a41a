// A Lumora instance and a master Lumora in another process: the other process is the link's
// child program, which plays the master through the link's own record and lock-file operations.
#include "LinkSandbox.h"

#include "common/LinkTimerTestAccess.h"
#include "gainpair_link/LinkTestSupport.h"
#include "common/LumoraLinkSteps.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    using lumorasteps::setParam;
    using lumorasteps::block;
}

TEST (LumoraAcrossProcesses, FollowsAMasterElsewhereAndLeadsWhenItCrashes)
{
    LinkSandbox sandbox;
    sandbox.env.useManualClock (1'700'000'000'000);

    LumoraAudioProcessor a;
    a.prepareToPlay (48000.0, 64);
    ASSERT_EQ (a.getCurrentLinkId(), 1);
    setParam (a, "gain", -4.0f);

    // The other process: a Lumora instance with letter 'Q' that claimed master and publishes
    // +11 dB, bypassed, on this test's clock. It ends without any clean-up, as a crashed host would.
    linktest::LinkChild other (sandbox.env, "master", LinkPlatform::nowMs());
    ASSERT_EQ (other.waitUntilReady(), 0);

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

    EXPECT_EQ (other.finish(), 0);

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
