// Lumora's link roles among several instances in one process, their 100 ms timers driven by
// hand with the link's manual clock.
#include "LinkSandbox.h"
#include "gainpair_link/LinkTestSupport.h"

#include "common/LinkTimerTestAccess.h"
#include "common/LumoraLinkSteps.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    constexpr juce::int64 startMs = 1'700'000'000'000;

    using lumorasteps::setParam;

    using lumorasteps::block;

    struct LumoraRoles : ::testing::Test
    {
        LinkSandbox sandbox;

        LumoraRoles() { sandbox.env.useManualClock (startMs); }

        std::unique_ptr<LumoraAudioProcessor> make()
        {
            auto p = std::make_unique<LumoraAudioProcessor>();
            p->prepareToPlay (48000.0, 64);
            return p;
        }

        template <typename... Ps>
        void tick (Ps&... ps) { lumorasteps::tick (sandbox.env, ps...); }

        template <typename... Ps>
        void ticks (int n, Ps&... ps) { lumorasteps::ticks (sandbox.env, n, ps...); }

        void moveTo (LumoraAudioProcessor& p, int id)
        {
            lumorasteps::moveTo (sandbox.env, p, id);
            ASSERT_EQ (p.getCurrentLinkId(), id);
        }

        // True when a block of p stamps the record of its Link ID.
        bool publishes (LumoraAudioProcessor& p)
        {
            const int id = p.getCurrentLinkId();
            const auto before = sandbox.record (id).lastUpdateMs;
            sandbox.env.advance (3);
            block (p);
            return sandbox.record (id).lastUpdateMs != before;
        }
    };
}

TEST_F (LumoraRoles, ALoneInstancePublishesOnEveryBlock)
{
    auto a = make();
    setParam (*a, "gain", 7.5f);
    tick (*a);
    EXPECT_EQ (a->getLinkRole(), LinkRole::alone);
    EXPECT_FALSE (a->hasMultipleInstances());
    EXPECT_EQ (a->getInstanceLetter(), 'A');

    EXPECT_TRUE (publishes (*a));
    const auto r = sandbox.record (a->getCurrentLinkId());
    EXPECT_EQ (r.gainDb, 7.5f);
    EXPECT_EQ (r.bypassed, 0);
    EXPECT_EQ (r.valid, 1);
    EXPECT_EQ (r.lastUpdateMs, LinkPlatform::nowMs());
    EXPECT_EQ (a->getDisplayGainDb(), 7.5f);

    setParam (*a, "bypass", 1.0f);
    block (*a);
    EXPECT_EQ (sandbox.record (a->getCurrentLinkId()).bypassed, 1);
}

TEST_F (LumoraRoles, NewInstancesTakeFreeLinkIds)
{
    auto a = make();
    auto b = make();
    EXPECT_EQ (a->getCurrentLinkId(), 1);
    EXPECT_EQ (b->getCurrentLinkId(), 2);
    EXPECT_EQ (b->getLinkId(), 2);   // the parameter follows the choice
    EXPECT_EQ (b->getInstanceLetter(), 'A');
}

TEST_F (LumoraRoles, TwoWithoutAClaimBothWait)
{
    auto a = make();
    auto b = make();
    moveTo (*b, 1);
    tick (*a, *b);   // a's count still says 1 until its next recount

    ticks (5, *a, *b);
    EXPECT_EQ (a->getLinkRole(), LinkRole::waiting);
    EXPECT_EQ (b->getLinkRole(), LinkRole::waiting);
    EXPECT_TRUE (a->hasMultipleInstances() && b->hasMultipleInstances());
    EXPECT_NE (a->getInstanceLetter(), b->getInstanceLetter());

    EXPECT_FALSE (publishes (*a));
    EXPECT_FALSE (publishes (*b));

    // Nobody leads: after 6 s the record is stale for every reader.
    ticks (61, *a, *b);
    block (*a);
    block (*b);
    GainLinkChannel reader;
    ASSERT_TRUE (reader.open (1));
    float g = 0;
    bool byp = false;
    EXPECT_FALSE (reader.readFresh (g, byp));
}

TEST_F (LumoraRoles, AClaimMakesMasterAndSlavesAndTheSlavesFollow)
{
    auto a = make();
    auto b = make();
    auto c = make();
    moveTo (*b, 1);
    moveTo (*c, 1);
    ticks (5, *a, *b, *c);
    ASSERT_TRUE (a->hasMultipleInstances() && b->hasMultipleInstances() && c->hasMultipleInstances());

    setParam (*a, "gain", -9.0f);
    setParam (*b, "gain", 4.0f);
    setParam (*c, "gain", 4.0f);
    a->requestMasterClaim();
    tick (*a, *b, *c);

    EXPECT_EQ (a->getLinkRole(), LinkRole::master);
    EXPECT_EQ (b->getLinkRole(), LinkRole::slave);
    EXPECT_EQ (c->getLinkRole(), LinkRole::slave);
    EXPECT_EQ (sandbox.record (1).masterLetter, a->getInstanceLetter());

    EXPECT_TRUE (publishes (*a));
    EXPECT_FALSE (publishes (*b));
    EXPECT_FALSE (publishes (*c));
    EXPECT_EQ (sandbox.record (1).gainDb, -9.0f);

    // A slave shows the master's gain at once but keeps its own parameters for five ticks.
    EXPECT_EQ (b->getDisplayGainDb(), -9.0f);
    for (int i = 0; i < 4; ++i)
    {
        block (*a);
        tick (*a, *b, *c);
    }
    EXPECT_EQ (b->getGainDb(), 4.0f);
    block (*a);
    tick (*a, *b, *c);   // the sixth tick as slave synchronises
    EXPECT_NEAR (b->getGainDb(), -9.0f, 0.005f);
    EXPECT_NEAR (c->getGainDb(), -9.0f, 0.005f);

    // Bypass follows too.
    setParam (*a, "bypass", 1.0f);
    block (*a);
    tick (*a, *b, *c);
    EXPECT_TRUE (b->isBypassed());
    EXPECT_TRUE (c->isBypassed());

    // A claim in c moves the lead.
    c->requestMasterClaim();
    tick (*c, *a, *b);
    EXPECT_EQ (c->getLinkRole(), LinkRole::master);
    EXPECT_EQ (a->getLinkRole(), LinkRole::slave);
    EXPECT_EQ (b->getLinkRole(), LinkRole::slave);
}

TEST_F (LumoraRoles, SlaveGainThreshold)
{
    struct Case { float slaveGain; bool corrected; };
    const Case cases[] = { { 3.04f, false }, { 2.96f, false }, { 3.06f, true }, { 2.94f, true }, { -20.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slaveGain);
        auto a = make();
        auto b = make();
        moveTo (*b, a->getCurrentLinkId());
        setParam (*a, "gain", 3.0f);
        setParam (*b, "gain", c.slaveGain);
        a->requestMasterClaim();
        ticks (5, *a, *b);
        block (*a);
        tick (*a, *b);
        ASSERT_EQ (b->getLinkRole(), LinkRole::slave);

        ticks (6, *a, *b);
        block (*a);
        tick (*a, *b);
        if (c.corrected)
            EXPECT_NEAR (b->getGainDb(), 3.0f, 0.005f);
        else
            EXPECT_NEAR (b->getGainDb(), c.slaveGain, 1.0e-4f);
    }
}

TEST_F (LumoraRoles, SlaveKeepsItsValuesWhenTheMasterStopsPublishing)
{
    auto a = make();
    auto b = make();
    moveTo (*b, 1);
    a->requestMasterClaim();
    ticks (5, *a, *b);
    ASSERT_EQ (b->getLinkRole(), LinkRole::slave);

    // The master's host stops calling its audio: its last stamp ages past 6 s while both
    // timers keep running.
    ticks (70, *a, *b);
    setParam (*a, "gain", 6.0f);
    setParam (*b, "gain", 1.0f);
    ticks (10, *a, *b);

    EXPECT_EQ (b->getLinkRole(), LinkRole::slave);
    EXPECT_NEAR (b->getGainDb(), 1.0f, 1.0e-4f);
    EXPECT_FALSE (publishes (*b));
}

TEST_F (LumoraRoles, DestroyedMasterReleasesTheRecord)
{
    auto a = make();
    auto b = make();
    auto c = make();
    moveTo (*b, 1);
    moveTo (*c, 1);
    a->requestMasterClaim();
    ticks (5, *a, *b, *c);
    sandbox.record (1);   // keep the record in view
    ASSERT_EQ (b->getLinkRole(), LinkRole::slave);

    a.reset();
    auto r = sandbox.record (1);
    EXPECT_EQ (r.masterLetter, 0);
    EXPECT_EQ (r.valid, 0);

    tick (*b, *c);
    EXPECT_EQ (b->getLinkRole(), LinkRole::waiting);
    EXPECT_EQ (c->getLinkRole(), LinkRole::waiting);

    c.reset();
    ticks (5, *b);   // the next recount finds b alone
    EXPECT_EQ (b->getLinkRole(), LinkRole::alone);
    EXPECT_TRUE (publishes (*b));
    EXPECT_EQ (sandbox.record (1).valid, 1);
}

TEST_F (LumoraRoles, MasterLeftAloneReleasesItsClaimWhenDestroyed)
{
    auto a = make();
    auto b = make();
    moveTo (*b, 1);
    a->requestMasterClaim();
    ticks (5, *a, *b);
    ASSERT_EQ (a->getLinkRole(), LinkRole::master);
    const char letterOfA = a->getInstanceLetter();

    b.reset();
    ticks (5, *a);
    ASSERT_EQ (a->getLinkRole(), LinkRole::alone);
    ASSERT_EQ (sandbox.record (1).masterLetter, letterOfA);

    a.reset();
    EXPECT_EQ (sandbox.record (1).masterLetter, 0);

    // The next instance that gets that letter is not master unasked.
    auto c = make();
    auto d = make();
    moveTo (*d, 1);
    ticks (5, *c, *d);
    ASSERT_EQ (c->getInstanceLetter(), letterOfA);
    EXPECT_EQ (c->getLinkRole(), LinkRole::waiting);
    EXPECT_EQ (d->getLinkRole(), LinkRole::waiting);
}

TEST_F (LumoraRoles, MasterSwitchingLinkIdReleasesTheOldRecordAndLeadsTheNew)
{
    auto a = make();
    auto b = make();
    moveTo (*b, 1);
    setParam (*a, "gain", -3.0f);
    a->requestMasterClaim();
    ticks (5, *a, *b);
    ASSERT_EQ (a->getLinkRole(), LinkRole::master);

    moveTo (*a, 12);
    const auto old = sandbox.record (1);
    EXPECT_EQ (old.masterLetter, 0);
    EXPECT_EQ (old.valid, 0);

    // Alone on Link ID 12 and published there at the switch.
    EXPECT_EQ (a->getLinkRole(), LinkRole::alone);
    EXPECT_FALSE (a->hasMultipleInstances());
    const auto fresh = sandbox.record (12);
    EXPECT_EQ (fresh.valid, 1);
    EXPECT_EQ (fresh.gainDb, -3.0f);
    EXPECT_EQ (fresh.lastUpdateMs, LinkPlatform::nowMs());
    EXPECT_EQ (a->getInstanceLetter(), 'B');   // its moved file still said "A"

    tick (*b);
    EXPECT_EQ (b->getLinkRole(), LinkRole::waiting);
    ticks (5, *b);
    EXPECT_EQ (b->getLinkRole(), LinkRole::alone);
}

TEST_F (LumoraRoles, ALinkIdSwitchGoesWhereTheValuePointsAtTheTick)
{
    auto a = make();
    const int start = a->getCurrentLinkId();
    const int other = start == 7 ? 8 : 7, third = start == 9 ? 10 : 9;

    // A request whose value came back before the tick withdraws it.
    setParam (*a, "linkID", (float) other);
    block (*a);
    setParam (*a, "linkID", (float) start);
    tick (*a);
    EXPECT_EQ (a->getCurrentLinkId(), start);

    // A request whose value moved on goes straight to the newer ID.
    setParam (*a, "linkID", (float) other);
    block (*a);
    setParam (*a, "linkID", (float) third);
    tick (*a);
    EXPECT_EQ (a->getCurrentLinkId(), third);
}

TEST_F (LumoraRoles, NewcomerOnALedLinkIdDoesNotPublish)
{
    auto a = make();
    auto b = make();
    setParam (*a, "gain", 5.0f);
    setParam (*b, "gain", -7.0f);
    ticks (2, *a, *b);
    block (*a);
    ASSERT_EQ (sandbox.record (1).gainDb, 5.0f);

    moveTo (*b, 1);
    EXPECT_EQ (b->getLinkRole(), LinkRole::waiting);
    EXPECT_TRUE (b->hasMultipleInstances());
    EXPECT_EQ (sandbox.record (1).gainDb, 5.0f);
    EXPECT_FALSE (publishes (*b));
    EXPECT_EQ (sandbox.record (1).gainDb, 5.0f);
}

TEST_F (LumoraRoles, StateLoadKeepsTheRoleUntilTheRecount)
{
    auto a = make();
    auto b = make();
    moveTo (*b, 1);
    ticks (5, *a, *b);
    ASSERT_EQ (b->getLinkRole(), LinkRole::waiting);

    juce::MemoryBlock state;
    b->getStateInformation (state);
    b->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (b->getLinkRole(), LinkRole::waiting);
    EXPECT_FALSE (publishes (*b));

    // The next tick recounts at once, whatever the tick counter says.
    a.reset();
    tick (*b);
    EXPECT_EQ (b->getLinkRole(), LinkRole::alone);
}

TEST_F (LumoraRoles, DuplicateLettersBothLeadOnceClaimed)
{
    auto a = make();
    ASSERT_EQ (a->getInstanceLetter(), 'A');

    // a's heartbeat is late: its file looks stale to a newcomer, which takes the same Link ID
    // and the same letter; a's next heartbeat brings its file back.
    sandbox.env.advance (7000);
    auto b = make();
    ASSERT_EQ (b->getCurrentLinkId(), 1);
    ASSERT_EQ (b->getInstanceLetter(), 'A');
    ticks (20, *a, *b);

    a->requestMasterClaim();
    tick (*a, *b);
    EXPECT_EQ (a->getLinkRole(), LinkRole::master);
    EXPECT_EQ (b->getLinkRole(), LinkRole::master);
    EXPECT_TRUE (publishes (*a));
    EXPECT_TRUE (publishes (*b));
}

TEST (LumoraRecordRetries, BackOffUntilTheRecordCanBeHad)
{
    // Something under the record's name blocks the creation; the instance runs unlinked,
    // trying again less and less often, and creates the record and leads it once the name is
    // usable again. Where the system lets a test watch the object (POSIX), each attempt opens
    // it and the ticks (and the constructor) that open it are counted.
    using Kind = linktest::RecordNameBlocker::Kind;

    struct Case
    {
        const char* name;
        Kind kind;
    };

    const Case cases[] = {
        { "another user's object", Kind::anotherUser },
        { "an object whose creator is stuck", Kind::stuckCreator },
    };

    int planted = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkSandbox sandbox;
        sandbox.env.useManualClock (startMs);
        const auto tick = [&sandbox] (LumoraAudioProcessor& p) { sandbox.env.advance (100); LinkTimerTestAccess::tick (p); };
        const auto name = LinkPlatform::systemRecordName (1);

        linktest::RecordNameBlocker blocker (name, c.kind);
        if (! blocker.isMade())
            continue;   // not to be had here (see RecordNameBlocker)

        ++planted;
        linktest::RecordOpenCounter opens (name);

        auto a = std::make_unique<LumoraAudioProcessor>();
        int attempts = opens.openedSinceLastLook() ? 1 : 0;
        a->prepareToPlay (48000.0, 64);
        setParam (*a, "gain", 2.5f);

        for (int i = 0; i < 100; ++i)   // ten seconds
        {
            tick (*a);
            attempts += opens.openedSinceLastLook() ? 1 : 0;
        }

        block (*a);

        // The constructor's attempt and then one after 1, 2, 4 ... ticks, at most 20 apart:
        // 9 attempts in 10 s instead of one every tick (each of them failed, or the attempts
        // would have stopped).
        if (opens.counts())
            EXPECT_EQ (attempts, 9);

        // Usable again (a stuck creator's object is a leftover once nobody holds it): linked
        // within the longest wait.
        blocker.remove();

        for (int i = 0; i < 20; ++i)
            tick (*a);

        block (*a);
        EXPECT_EQ (sandbox.record (1).gainDb, 2.5f);
        EXPECT_EQ (sandbox.record (1).valid, 1);
    }

    if (planted == 0)
        GTEST_SKIP() << "nothing can block a record's name here (another user's object needs root)";
}

TEST_F (LumoraRoles, HostBypassIsPublishedAsBypass)
{
    auto a = make();
    setParam (*a, "gain", 8.0f);
    tick (*a);
    for (int i = 0; i < 120; ++i)   // the +8 dB ramp (7200 samples) completes
        block (*a);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);
    juce::MidiBuffer midi;
    sandbox.env.advance (5);
    EXPECT_FALSE (a->isHostBypassed());
    a->processBlockBypassed (buffer, midi);
    EXPECT_TRUE (a->isHostBypassed());

    const auto r = sandbox.record (1);
    EXPECT_EQ (r.bypassed, 1);
    EXPECT_EQ (r.gainDb, 8.0f);
    EXPECT_EQ (r.lastUpdateMs, LinkPlatform::nowMs());
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.5f);

    // Back from the host's bypass the gain ramps in from unity (+8 dB over 0.15 s).
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 64);
    a->processBlock (buffer, midi);
    EXPECT_FALSE (a->isHostBypassed());
    EXPECT_EQ (sandbox.record (1).bypassed, 0);
    EXPECT_GT (buffer.getSample (0, 0), 0.5f);
    EXPECT_LT (buffer.getSample (0, 0), 0.5f * std::pow (10.0f, 0.05f * 0.1f));
    EXPECT_GT (buffer.getSample (0, 63), buffer.getSample (0, 0));
    EXPECT_LT (buffer.getSample (0, 63), 0.5f * std::pow (10.0f, 0.05f * 1.0f));
}

TEST_F (LumoraRoles, RunsWithoutAnApplicationDataFolder)
{
    sandbox.env.makeRootUnknown();
    auto a = make();
    EXPECT_EQ (a->getCurrentLinkId(), 1);
    setParam (*a, "gain", -2.0f);
    ticks (25, *a);
    EXPECT_EQ (a->getLinkRole(), LinkRole::alone);
    EXPECT_TRUE (publishes (*a));
    EXPECT_EQ (sandbox.record (1).gainDb, -2.0f);

    moveTo (*a, 4);
    EXPECT_EQ (a->getLinkRole(), LinkRole::alone);
    EXPECT_EQ (sandbox.record (4).gainDb, -2.0f);
}
