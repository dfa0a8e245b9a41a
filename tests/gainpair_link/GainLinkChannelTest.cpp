/*
 * Tests the shared gain record behind GainLinkChannel. A writer made by create publishes gain,
 * bypass, stamp and valid flag, and readers made by open read them back and write a total applied.
 * Every test runs in a ScopedLinkTestEnvironment with a manual clock starting at t0, so each stamp
 * is exact. snapshot copies the record's raw bytes through the test-access hook. bytesOf lays out
 * the expected fields in the order gain, bypass, stamp, valid, master letter, total.
 */
#include "LinkTestSupport.h"

#include "gainpair/link/GainLinkChannel.h"
#include "common/LinkTestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using linktest::Bytes;
using linktest::RawRecord;
using linktest::bytesOf;

namespace
{
    // Fixed clock start; expected stamps are t0 or t0 plus the milliseconds a test moves the clock
    // by.
    constexpr juce::int64 t0 = 1'700'000'000'000;

    class GainLinkChannelTest : public ::testing::Test
    {
    protected:
        // Set before any test body runs, so every stamp written is t0 until setNow moves the
        // clock.
        GainLinkChannelTest() { env.useManualClock (t0); }

        // A failed copy is flagged but still returns the zeroed bytes, which then fail the
        // comparison too.
        Bytes snapshot (const GainLinkChannel& c)
        {
            Bytes b {};
            EXPECT_TRUE (GainLinkChannelTestAccess::copyBytes (c, b));
            return b;
        }

        // Gives record names the private prefix that env.prefix() returns, and owns the manual
        // clock.
        ScopedLinkTestEnvironment env;
    };
}

TEST_F (GainLinkChannelTest, NewRecordTakesCreatorsValuesAndZeroElsewhere)
{
    GainLinkChannel lumora;
    ASSERT_TRUE (lumora.create (7, -3.5f, true));
    EXPECT_TRUE (lumora.isWriter());
    EXPECT_EQ (lumora.getMappedId(), 7);
    // A new record takes the creator's gain -3.5 and bypass 1, stamp t0 and valid 1; master letter
    // and total start at 0.
    EXPECT_EQ (snapshot (lumora), bytesOf ({ -3.5f, 1, t0, 1, 0, 0.0f }));
}

TEST_F (GainLinkChannelTest, RecordNameCarriesClampedIdAndUser)
{
    // With the prefix cleared the bare system name shows; the id is clamped into 1..50, so 0 names
    // record 1 and 51 names record 50.
    LinkPlatform::setRecordNamePrefix ({});
   #if JUCE_WINDOWS
    // The session's own namespace keeps other logons apart; the name is the record's own.
    const juce::String head, tail;
   #else
    const juce::String head ("/"), tail ("_u" + juce::String ((juce::int64) ::geteuid()));
   #endif
    EXPECT_EQ (LinkPlatform::systemRecordName (7), head + "GainLink_ID_7" + tail);
    EXPECT_EQ (LinkPlatform::systemRecordName (0), head + "GainLink_ID_1" + tail);
    EXPECT_EQ (LinkPlatform::systemRecordName (51), head + "GainLink_ID_50" + tail);
    // Restores the private prefix so the records made below stay out of the user's namespace.
    LinkPlatform::setRecordNamePrefix (env.prefix());

    struct Case
    {
        int requested;
        int mapped;
    };

    // Every out-of-range id, even 1 << 30, is clamped before the record is made under the mapped
    // id.
    for (const auto c : { Case { 0, 1 }, Case { -5, 1 }, Case { 51, 50 }, Case { 1 << 30, 50 } })
    {
        SCOPED_TRACE (c.requested);
        GainLinkChannel lumora;
        ASSERT_TRUE (lumora.create (c.requested, 1.0f, false));
        EXPECT_EQ (lumora.getMappedId(), c.mapped);
        EXPECT_TRUE (linktest::recordObjectExists (c.mapped));
        EXPECT_TRUE (lumora.switchTo (c.mapped, 2.0f, true));   // already there: nothing written
        float gain = 0.0f;
        bool bypassed = true;
        // The read gives 1.0, the gain from create, proving switchTo wrote nothing.
        EXPECT_TRUE (lumora.readFresh (gain, bypassed));
        EXPECT_EQ (gain, 1.0f);
    }
}

TEST_F (GainLinkChannelTest, FreshnessFollowsValidFlagAndStampAge)
{
    struct Case
    {
        const char* name;
        juce::int64 readAt;
        bool clearValid;
        bool fresh;
    };

    // Fresh means valid and a stamp 0 to 6000 ms old: 6001 ms is stale, and any stamp in the
    // future is stale.
    const Case cases[] = {
        { "same millisecond",          t0,            false, true  },
        { "exactly 6000 ms old",       t0 + 6000,     false, true  },
        { "6001 ms old",               t0 + 6001,     false, false },
        { "stamp 1 ms in the future",  t0 - 1,        false, false },
        { "stamp far in the future",   t0 - 3600000,  false, false },
        { "fresh but invalid",         t0 + 10,       true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reset for each case so that publish stamps exactly t0 and readAt alone sets the age.
        env.setNow (t0);
        GainLinkChannel lumora, tessik;
        ASSERT_TRUE (lumora.create (2, 0.0f, false));
        lumora.publish (5.25f, true);
        ASSERT_TRUE (tessik.open (2));

        if (c.clearValid)
            lumora.clearValid();

        env.setNow (c.readAt);
        float gain = -99.0f;
        bool bypassed = false;
        EXPECT_EQ (tessik.readFresh (gain, bypassed), c.fresh);
        // A stale or invalid read leaves both outputs untouched, so -99 and false survive.
        EXPECT_EQ (gain, c.fresh ? 5.25f : -99.0f);
        EXPECT_EQ (bypassed, c.fresh);
    }
}

TEST_F (GainLinkChannelTest, ValuesFromAnotherProcessAreScreened)
{
    struct Case
    {
        const char* name;
        float storedGain;
        std::uint8_t storedBypass;
        bool accepted;
        float gain;
        bool bypassed;
    };

    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite gains are refused; finite ones are clamped to -48..48 dB (1e30 reads as 48); any
    // nonzero bypass byte reads as true.
    const Case cases[] = {
        { "NaN",             std::numeric_limits<float>::quiet_NaN(), 0, false, 0.0f,   false },
        { "+infinity",       inf,      0, false, 0.0f,   false },
        { "-infinity",       -inf,     0, false, 0.0f,   false },
        { "+1e30",           1.0e30f,  0, true,  48.0f,  false },
        { "-1e30",           -1.0e30f, 0, true,  -48.0f, false },
        { "-400 dB",         -400.0f,  0, true,  -48.0f, false },
        { "in range",        -47.5f,   0, true,  -47.5f, false },
        { "bypass byte 2",   6.0f,     2, true,  6.0f,   true  },
        { "bypass byte 255", 6.0f,     255, true, 6.0f,  true  },
    };

    GainLinkChannel lumora, tessik;
    ASSERT_TRUE (lumora.create (9, 0.0f, false));
    ASSERT_TRUE (tessik.open (9));
    RawRecord raw (9);
    ASSERT_TRUE (raw.isOpen());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        raw->gainDb.store (c.storedGain);
        raw->bypassed.store (c.storedBypass);
        // Stamp and valid are rewritten each case so that only the stored gain and bypass decide
        // the outcome.
        raw->lastUpdateMs.store (t0);
        raw->valid.store (1);

        float gain = 0.0f;
        bool bypassed = false;
        EXPECT_EQ (tessik.readFresh (gain, bypassed), c.accepted);
        EXPECT_EQ (gain, c.gain);
        EXPECT_EQ (bypassed, c.bypassed);
    }
}

TEST_F (GainLinkChannelTest, CreateOnExistingRecordOnlyStampsAndValidates)
{
    GainLinkChannel first, second, tessik;
    ASSERT_TRUE (first.create (4, 3.0f, true));
    ASSERT_TRUE (tessik.open (4));
    tessik.writeTotalApplied (-1.5f);
    first.setMasterLetter ('B');
    first.clearValid();

    env.setNow (t0 + 2500);
    ASSERT_TRUE (second.create (4, -10.0f, false));
    // Creating on an existing record ignores the new -10 dB and false: gain, bypass, letter and
    // total stay; only the stamp moves to t0 + 2500 and valid is set.
    EXPECT_EQ (snapshot (second), bytesOf ({ 3.0f, 1, t0 + 2500, 1, 'B', -1.5f }));
    EXPECT_TRUE (second.isWriter());
}

TEST_F (GainLinkChannelTest, OpenWritesNothingAndCannotPublish)
{
    GainLinkChannel lumora, tessik;
    ASSERT_TRUE (lumora.create (5, 1.0f, false));
    const auto before = snapshot (lumora);

    env.setNow (t0 + 100);
    ASSERT_TRUE (tessik.open (5));
    EXPECT_FALSE (tessik.isWriter());
    // A reader's publish is dropped, so the record keeps the bytes it had before open.
    tessik.publish (20.0f, true);
    EXPECT_EQ (snapshot (lumora), before);
}

TEST_F (GainLinkChannelTest, OpenOfMissingRecordFailsAndCreatesNothing)
{
    GainLinkChannel tessik;
    EXPECT_FALSE (tessik.open (11));
    // A failed open leaves the channel unmapped with id -1, and every later read fails without
    // touching its outputs.
    EXPECT_FALSE (tessik.isMapped());
    EXPECT_EQ (tessik.getMappedId(), -1);
    EXPECT_FALSE (linktest::recordObjectExists (11));

    float gain = 1.0f, total = 2.0f;
    bool bypassed = true;
    EXPECT_FALSE (tessik.readFresh (gain, bypassed));
    EXPECT_FALSE (tessik.readTotalApplied (total));
    EXPECT_EQ (tessik.masterLetter(), 0);
    EXPECT_EQ (gain, 1.0f);
    EXPECT_EQ (total, 2.0f);
}

TEST_F (GainLinkChannelTest, SwitchToSameIdWritesNothing)
{
    GainLinkChannel lumora;
    ASSERT_TRUE (lumora.create (6, 2.0f, false));
    lumora.setMasterLetter ('A');
    const auto before = snapshot (lumora);

    env.setNow (t0 + 1000);
    // Same id: nothing is written even though the gain, bypass and clock all differ.
    EXPECT_TRUE (lumora.switchTo (6, -20.0f, true));
    EXPECT_EQ (snapshot (lumora), before);
    EXPECT_TRUE (lumora.isWriter());
}

TEST_F (GainLinkChannelTest, WriterSwitchInvalidatesOldRecordAndCreatesNew)
{
    GainLinkChannel lumora, other, tessikOld;
    ASSERT_TRUE (lumora.create (6, 2.0f, false));
    ASSERT_TRUE (other.create (6, 0.0f, false));    // another Lumora still on 6
    ASSERT_TRUE (tessikOld.open (6));

    env.setNow (t0 + 1000);
    ASSERT_TRUE (lumora.switchTo (8, -4.0f, true));
    EXPECT_EQ (lumora.getMappedId(), 8);
    EXPECT_TRUE (lumora.isWriter());
    EXPECT_EQ (snapshot (lumora), bytesOf ({ -4.0f, 1, t0 + 1000, 1, 0, 0.0f }));
    // Leaving record 6 clears only its valid flag; gain 2.0 and stamp t0 stay. The new record 8
    // starts from the switch's -4 dB and bypass true at t0 + 1000.
    EXPECT_EQ (snapshot (tessikOld), bytesOf ({ 2.0f, 0, t0, 0, 0, 0.0f }));

    // The other Lumora's next publish makes the old record valid again.
    other.publish (1.0f, false);
    float gain = 0.0f;
    bool bypassed = true;
    // The publish at t0 + 1000 restamps and revalidates record 6, so the reader takes the gain 1.0
    // again.
    EXPECT_TRUE (tessikOld.readFresh (gain, bypassed));
    EXPECT_EQ (gain, 1.0f);
}

TEST_F (GainLinkChannelTest, ReaderSwitchOpensWithoutCreating)
{
    GainLinkChannel lumora, tessik;
    ASSERT_TRUE (lumora.create (12, 3.0f, false));
    ASSERT_TRUE (tessik.open (12));
    const auto before = snapshot (lumora);

    // A reader's switch to a missing id fails and leaves the channel unmapped rather than on the
    // old record.
    EXPECT_FALSE (tessik.switchTo (13, 0.0f, false));
    EXPECT_FALSE (tessik.isMapped());
    EXPECT_FALSE (linktest::recordObjectExists (13));
    EXPECT_EQ (snapshot (lumora), before);   // a reader leaves the old record's valid flag alone

    EXPECT_TRUE (tessik.switchTo (12, 0.0f, false));
    EXPECT_EQ (tessik.getMappedId(), 12);
    EXPECT_FALSE (tessik.isWriter());
}

TEST_F (GainLinkChannelTest, RecordLivesWhileAnyChannelHoldsIt)
{
    {
        GainLinkChannel lumora, tessik;
        ASSERT_TRUE (lumora.create (14, 6.0f, false));
        lumora.setMasterLetter ('C');
        ASSERT_TRUE (tessik.open (14));
        tessik.writeTotalApplied (-6.0f);

        // The reader still maps record 14, so closing the writer must not free it.
        lumora.close();
        EXPECT_FALSE (lumora.isMapped());
        EXPECT_TRUE (linktest::recordObjectExists (14));

        GainLinkChannel again;
        ASSERT_TRUE (again.create (14, 1.0f, false));
        // Re-creating keeps every field and sets valid; the stamp stays t0 because the clock never
        // moved.
        EXPECT_EQ (snapshot (again), bytesOf ({ 6.0f, 0, t0, 1, 'C', -6.0f }));
    }

    // Every channel is gone: the record was freed and the next one starts from zero.
    EXPECT_FALSE (linktest::recordObjectExists (14));
    GainLinkChannel tessik;
    EXPECT_FALSE (tessik.open (14));

    GainLinkChannel fresh;
    ASSERT_TRUE (fresh.create (14, -2.0f, true));
    // A record freed and made again starts from the creator's values, with letter and total back
    // at 0.
    EXPECT_EQ (snapshot (fresh), bytesOf ({ -2.0f, 1, t0, 1, 0, 0.0f }));
}
