// Tessik's side of the link: its Link ID choice, its lock file, the timer's switch, heartbeat
// and reopen, and the clean-up, all on a private link folder with a manual clock.
#include "TessikTestSupport.h"

#include "common/LinkTimerTestAccess.h"

using namespace tessiktest;

namespace
{
    class TessikLinkSide : public LinkFixture
    {
    protected:
        // Folder listings in name order, so that a case decides which file a scan meets first.
        void listByName()
        {
            env.setListingOrder ([] (juce::Array<juce::File>& files)
            {
                std::sort (files.begin(), files.end(),
                           [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
            });
        }
    };

    struct PlantedFile { int id; const char* name; juce::int64 ageMs; };

    struct ChoiceCase
    {
        const char* name;
        std::vector<PlantedFile> files;
        int expectedId;
        std::vector<PlantedFile> deleted;   // only id and name matter
    };
}

TEST_F (TessikLinkSide, FindLinkIdPrefersTheFreshestLumoraWithoutATessik)
{
    listByName();

    const ChoiceCase cases[] = {
        { "one live Lumora on 3",
          { { 3, "lumora_a.lock", 100 } }, 3, {} },
        { "freshest of two Lumora folders",
          { { 2, "lumora_a.lock", 1500 }, { 5, "lumora_b.lock", 200 } }, 5, {} },
        { "equal times keep the lower ID",
          { { 7, "lumora_a.lock", 300 }, { 4, "lumora_b.lock", 300 } }, 4, {} },
        { "Lumora and Tessik live on 3: first free ID",
          { { 3, "lumora_a.lock", 100 }, { 3, "tessik_a.lock", 100 } }, 1, {} },
        { "stale Lumora beside a live one is deleted",
          { { 6, "lumora_a.lock", 7000 }, { 6, "lumora_b.lock", 1000 } }, 6, { { 6, "lumora_a.lock", 0 } } },
        { "stale, live, stale Tessik: scan stops at the live one",
          { { 6, "lumora_a.lock", 100 }, { 6, "tessik_1.lock", 6001 }, { 6, "tessik_2.lock", 0 }, { 6, "tessik_3.lock", 9000 } },
          1, { { 6, "tessik_1.lock", 0 } } },
        { "a Lumora lock written in the future is live",
          { { 8, "lumora_a.lock", -60000 } }, 8, {} },
        { "a Lumora lock exactly 6000 ms old is live",
          { { 9, "lumora_a.lock", 6000 } }, 9, {} },
        { "only stale Lumora locks: all deleted, first free ID",
          { { 1, "lumora_a.lock", 6001 }, { 1, "lumora_b.lock", 8000 }, { 2, "lumora_c.lock", 10000 } },
          1, { { 1, "lumora_a.lock", 0 }, { 1, "lumora_b.lock", 0 }, { 2, "lumora_c.lock", 0 } } },
        { "phase 2 passes a folder with a live Tessik and keeps stale files",
          { { 1, "tessik_a.lock", 100 }, { 2, "tessik_b.lock", 9000 }, { 2, "lumora_c.lock", 9000 } },
          2, { { 2, "lumora_c.lock", 0 } } },
        { "a stale Tessik lock outside a live Lumora folder stays",
          { { 1, "tessik_a.lock", 100 }, { 2, "tessik_b.lock", 9000 } }, 2, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkLockFiles::linkRoot().deleteRecursively();

        for (const auto& f : c.files)
            plantLockFile (f.id, f.name, f.ageMs);

        TessikAudioProcessor tessik;
        EXPECT_EQ (tessik.getCurrentLinkId(), c.expectedId);
        EXPECT_EQ (tessik.getLinkId(), c.expectedId);
        EXPECT_EQ (instanceLockFile().getParentDirectory(), LinkLockFiles::linkFolder (c.expectedId));

        for (const auto& f : c.files)
        {
            const bool shouldBeGone = std::any_of (c.deleted.begin(), c.deleted.end(), [&] (const PlantedFile& d)
                                                   { return d.id == f.id && juce::String (d.name) == f.name; });
            EXPECT_EQ (LinkLockFiles::linkFolder (f.id).getChildFile (f.name).existsAsFile(), ! shouldBeGone)
                << "ID_" << f.id << "/" << f.name;
        }
    }
}

TEST_F (TessikLinkSide, EveryLinkIdBusyFallsBackToOne)
{
    for (int id = 1; id <= 50; ++id)
        plantLockFile (id, id % 2 == 0 ? "tessik_x.lock" : "lumora_x.lock", 500);
    // Make every Lumora folder also hold a live Tessik, so phase 1 finds nothing.
    for (int id = 1; id <= 50; id += 2)
        plantLockFile (id, "tessik_y.lock", 500);

    TessikAudioProcessor tessik;
    EXPECT_EQ (tessik.getCurrentLinkId(), 1);
    EXPECT_EQ (instanceLockFile().getParentDirectory(), LinkLockFiles::linkFolder (1));
}

TEST_F (TessikLinkSide, StartUpTellsTheHostItsChoiceAndFindsThePartner)
{
    plantLockFile (4, "lumora_a.lock", 100);
    GainLinkChannel partner;
    ASSERT_TRUE (partner.create (4, 7.5f, true));

    TessikAudioProcessor tessik;
    EXPECT_EQ (tessik.getCurrentLinkId(), 4);
    EXPECT_EQ ((int) tessik.parameters.getRawParameterValue ("linkID")->load(), 4);
    EXPECT_EQ (tessik.getPendingLinkId(), -1);
    EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), 7.5f);   // the record was opened and read
    EXPECT_TRUE (tessik.isPeerBypassed());
    const auto lock = instanceLockFile();
    EXPECT_EQ (lock.getParentDirectory(), LinkLockFiles::linkFolder (4));
    EXPECT_EQ (LinkPlatform::readSmallTextFile (lock), juce::String (startMs));

    // The first block neither asks for a switch nor ramps: the compensation is in place.
    processConstant (tessik, 2, 32, 1.0f);
    EXPECT_EQ (tessik.getPendingLinkId(), -1);
}

TEST_F (TessikLinkSide, SwitchMovesTheLockAndKeepsTheOldPartnerUntilANewOneAppears)
{
    GainLinkChannel partner;
    ASSERT_TRUE (partner.create (1, 6.0f, false));
    TessikAudioProcessor tessik;
    tessik.prepareToPlay (48000.0, 64);
    const auto oldLock = instanceLockFile();
    ASSERT_TRUE (oldLock.existsAsFile());

    // The user selects 9, where no Lumora ever ran: a block asks, the timer carries it out.
    setParameter (tessik, tessik.parameters, "linkID", 9.0f);
    processConstant (tessik, 2, 64, 1.0f);
    EXPECT_EQ (tessik.getPendingLinkId(), 9);
    EXPECT_EQ (tessik.getCurrentLinkId(), 1);

    env.advance (2000);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_EQ (tessik.getPendingLinkId(), -1);
    EXPECT_EQ (tessik.getCurrentLinkId(), 9);
    EXPECT_FALSE (oldLock.existsAsFile());
    EXPECT_TRUE (LinkLockFiles::linkFolder (1).isDirectory());
    EXPECT_EQ (instanceLockFile().getParentDirectory(), LinkLockFiles::linkFolder (9));
    EXPECT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 10), gainOf (-6.0f));

    // A Lumora on 9 creates the record: Tessik, holding no record, sees it only once the next
    // tick opens it, and then the compensation jumps.
    GainLinkChannel newPartner;
    ASSERT_TRUE (newPartner.create (9, -2.0f, false));
    EXPECT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 10), gainOf (-6.0f));
    env.advance (2000);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (2.0f));
    EXPECT_EQ (LinkPlatform::lastWriteMs (instanceLockFile()), startMs + 4000);
}

// A block asks for a switch, then the Link ID value changes again before the tick: the tick
// goes where the value points now, never to an ID it no longer names.
TEST_F (TessikLinkSide, SwitchFollowsTheLinkIdValueAtTheTick)
{
    struct Case
    {
        const char* name;
        float laterId;            // the value after the first request
        bool laterByStateLoad;    // set by a state load instead of a block
        int expectedId;
        float expectedPeerDb;
    };
    const Case cases[] = {
        { "value back on the current ID", 1.0f, false, 1,  6.0f },
        { "state load back on the current ID", 1.0f, true, 1, 6.0f },
        { "value moved on to a third ID", 3.0f, false, 3, -4.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkLockFiles::linkRoot().deleteRecursively();
        GainLinkChannel one, two, three;
        ASSERT_TRUE (one.create (1, 6.0f, false));
        ASSERT_TRUE (two.create (2, -10.0f, false));
        ASSERT_TRUE (three.create (3, -4.0f, false));

        TessikAudioProcessor tessik;
        ASSERT_EQ (tessik.getCurrentLinkId(), 1);
        tessik.prepareToPlay (48000.0, 64);

        juce::MemoryBlock state;
        if (c.laterByStateLoad)
        {
            setParameter (tessik, tessik.parameters, "linkID", c.laterId);
            tessik.getStateInformation (state);
        }

        setParameter (tessik, tessik.parameters, "linkID", 2.0f);
        processConstant (tessik, 2, 64, 1.0f);
        ASSERT_EQ (tessik.getPendingLinkId(), 2);

        if (c.laterByStateLoad)
        {
            tessik.setStateInformation (state.getData(), (int) state.getSize());
        }
        else
        {
            setParameter (tessik, tessik.parameters, "linkID", c.laterId);
            processConstant (tessik, 2, 64, 1.0f);
        }

        env.advance (2000);
        LinkTimerTestAccess::tick (tessik);
        EXPECT_EQ (tessik.getCurrentLinkId(), c.expectedId);
        EXPECT_EQ (tessik.getPendingLinkId(), -1);
        EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), c.expectedPeerDb);   // read from the record of that ID
        EXPECT_EQ (instanceLockFile().getParentDirectory(), LinkLockFiles::linkFolder (c.expectedId));
        EXPECT_TRUE (lockFileNames (2).isEmpty());
        EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (-c.expectedPeerDb));

        // Nothing is left to switch on the tick after.
        env.advance (2000);
        LinkTimerTestAccess::tick (tessik);
        EXPECT_EQ (tessik.getCurrentLinkId(), c.expectedId);
    }
}

TEST_F (TessikLinkSide, SwitchToAFreshRecordJumps)
{
    GainLinkChannel one, two;
    ASSERT_TRUE (one.create (1, 6.0f, false));
    ASSERT_TRUE (two.create (2, 12.0f, true));
    TessikAudioProcessor tessik;
    tessik.prepareToPlay (48000.0, 64);

    setParameter (tessik, tessik.parameters, "linkID", 2.0f);
    processConstant (tessik, 2, 64, 1.0f);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_TRUE (tessik.isPeerBypassed());   // record 2's values

    two.publish (12.0f, false);
    LinkTimerTestAccess::tick (tessik);   // nothing to switch: the mapped record stays, the audio path ramps
    const auto out = processSamples (tessik, 2, 7200, 64, 1.0f);
    EXPECT_GT (out.front(), gainOf (-12.0f));
    EXPECT_FLOAT_EQ (out.back(), gainOf (-12.0f));
}

TEST_F (TessikLinkSide, HeartbeatRewritesTheLockButNeverRecreatesItsFolder)
{
    TessikAudioProcessor tessik;
    const auto lock = instanceLockFile();
    ASSERT_EQ (LinkPlatform::lastWriteMs (lock), startMs);

    env.advance (2000);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_EQ (LinkPlatform::lastWriteMs (lock), startMs + 2000);

    // Someone removes the link folder: the heartbeat fails quietly and creates nothing.
    ASSERT_TRUE (LinkLockFiles::linkFolder (tessik.getCurrentLinkId()).deleteRecursively());
    env.advance (2000);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_FALSE (LinkLockFiles::linkFolder (tessik.getCurrentLinkId()).exists());
    EXPECT_FALSE (lock.exists());

    // A switch writes the lock file again, creating the new folder.
    setParameter (tessik, tessik.parameters, "linkID", 5.0f);
    processConstant (tessik, 2, 16, 0.0f);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_EQ (instanceLockFile().getParentDirectory(), LinkLockFiles::linkFolder (5));
}

TEST_F (TessikLinkSide, PartnerLeavingKeepsTheCompensationAndTheView)
{
    auto partner = std::make_unique<GainLinkChannel>();
    ASSERT_TRUE (partner->create (1, 6.0f, false));
    TessikAudioProcessor tessik;
    tessik.prepareToPlay (48000.0, 64);
    setParameter (tessik, tessik.parameters, "trim", 1.0f);
    processSamples (tessik, 2, 7200, 480, 1.0f);

    // The Lumora's destructor clears valid and closes; Tessik's view keeps the record alive.
    partner->clearValid();
    partner.reset();
    env.advance (2000);
    LinkTimerTestAccess::tick (tessik);
    EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (-5.0f));

    // A new Lumora on the same ID attaches to the same record, sees Tessik's total and leads.
    GainLinkChannel next;
    ASSERT_TRUE (next.create (1, 0.0f, false));
    float total = 0.0f;
    ASSERT_TRUE (next.readTotalApplied (total));
    EXPECT_FLOAT_EQ (total, -5.0f);
    next.publish (3.0f, false);
    processSamples (tessik, 2, 7200, 480, 1.0f);
    EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (-2.0f));
}

TEST_F (TessikLinkSide, DestructionDeletesTheLockAndLeavesTheRecordAsItIs)
{
    GainLinkChannel partner;
    ASSERT_TRUE (partner.create (1, 6.0f, false));
    linktest::Bytes before {}, after {};

    juce::File lock;
    {
        TessikAudioProcessor tessik;
        lock = instanceLockFile();
        setParameter (tessik, tessik.parameters, "trim", 2.5f);
        processConstant (tessik, 2, 64, 1.0f);
        ASSERT_TRUE (GainLinkChannelTestAccess::copyBytes (partner, before));
        env.advance (100);
    }

    EXPECT_FALSE (lock.exists());
    ASSERT_TRUE (GainLinkChannelTestAccess::copyBytes (partner, after));
    EXPECT_EQ (before, after);
    float total = 0.0f;
    ASSERT_TRUE (partner.readTotalApplied (total));
    EXPECT_FLOAT_EQ (total, -3.5f);
}

TEST_F (TessikLinkSide, UnknownApplicationDataFolderStillStarts)
{
    env.makeRootUnknown();
    TessikAudioProcessor tessik;
    EXPECT_GE (tessik.getCurrentLinkId(), 1);
    EXPECT_LE (tessik.getCurrentLinkId(), 50);
    LinkTimerTestAccess::tick (tessik);
    processConstant (tessik, 2, 64, 1.0f);
}
