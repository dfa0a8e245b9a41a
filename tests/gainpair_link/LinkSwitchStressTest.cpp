#include "gainpair/link/GainLinkChannel.h"
#include "common/LinkRecordAccess.h"
#include "common/LinkTestEnvironment.h"

#include <atomic>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

// The message thread keeps switching Link IDs while an audio thread publishes, reads and
// writes back through the same channels. Unmapping a view the audio thread still uses would
// crash (or be reported by the sanitizers).
TEST (GainLinkSwitchStress, AudioThreadKeepsWorkingWhileLinkIdsChange)
{
    ScopedLinkTestEnvironment env;

    GainLinkChannel lumora, tessik;
    ASSERT_TRUE (lumora.create (1, 0.0f, false));
    ASSERT_TRUE (tessik.open (1));

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> freshReads { 0 };
    std::atomic<int> badValues { 0 };

    std::thread audio ([&]
    {
        float gain = 0.0f;

        while (! stop.load())
        {
            gain = gain > 40.0f ? -40.0f : gain + 0.5f;
            lumora.publish (gain, false);

            float peer = 0.0f;
            bool bypassed = true;

            if (tessik.readFresh (peer, bypassed))
            {
                freshReads.fetch_add (1);

                if (peer < -48.0f || peer > 48.0f || bypassed)
                    badValues.fetch_add (1);
            }

            tessik.writeTotalApplied (-peer);
            float total = 0.0f;
            lumora.readTotalApplied (total);
            blocks.fetch_add (1);
        }
    });

    constexpr int switches = 400;

    for (int i = 0; i < switches; ++i)
    {
        const int id = 1 + (i % 3);
        ASSERT_TRUE (lumora.switchTo (id, 1.0f, false));
        EXPECT_EQ (lumora.getMappedId(), id);

        if (i % 2 == 0)
        {
            tessik.close();
            tessik.open (id);
        }
        else
        {
            tessik.switchTo (id, 0.0f, false);
        }

        // Let the audio thread run a few blocks between switches.
        const int seen = blocks.load();

        while (blocks.load() < seen + 3)
            std::this_thread::yield();
    }

    stop = true;
    audio.join();

    EXPECT_GT (freshReads.load(), 0);
    EXPECT_EQ (badValues.load(), 0);
}

// An audio-thread access that is still open when the message thread switches: the switch
// waits for it, and the view stays readable with the old record's values until it ends.
TEST (GainLinkSwitchStress, SwitchWaitsForAnOpenAudioAccess)
{
    ScopedLinkTestEnvironment env;

    GainLinkChannel lumora;
    ASSERT_TRUE (lumora.create (1, 11.0f, false));

    std::atomic<bool> accessOpen { false };
    std::atomic<bool> switchDone { false };
    std::atomic<bool> switchDoneDuringAccess { true };
    float gainSeenLate = 0.0f;

    std::thread audio ([&]
    {
        GainLinkChannelTestAccess::withView (lumora, [&] (GainLinkRecord* record)
        {
            accessOpen = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            gainSeenLate = record->gainDb.load();
            switchDoneDuringAccess = switchDone.load();
        });
    });

    while (! accessOpen.load())
        std::this_thread::yield();

    ASSERT_TRUE (lumora.switchTo (2, -7.0f, false));
    switchDone = true;
    audio.join();

    EXPECT_FALSE (switchDoneDuringAccess.load());
    EXPECT_EQ (gainSeenLate, 11.0f);

    float gain = 0.0f;
    bool bypassed = true;
    EXPECT_TRUE (lumora.readFresh (gain, bypassed));
    EXPECT_EQ (gain, -7.0f);
}

// A publish that the audio thread is finishing on the old view while the message thread
// switches away must not leave the old record valid: readers there would keep taking the
// departed writer's values for another six seconds.
TEST (GainLinkSwitchStress, PublishUnderWayCannotRevalidateTheRecordLeft)
{
    ScopedLinkTestEnvironment env;

    GainLinkChannel lumora, tessikOld;
    ASSERT_TRUE (lumora.create (1, 4.0f, false));
    ASSERT_TRUE (tessikOld.open (1));

    std::atomic<bool> accessOpen { false };

    std::thread audio ([&]
    {
        GainLinkChannelTestAccess::withView (lumora, [&] (GainLinkRecord* record)
        {
            accessOpen = true;

            // The stores of a publish that passed its checks before the switch began; they
            // land as late as possible (after the switch has begun or, if it waits, a while).
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds (200);

            while (record->valid.load() != 0 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();

            record->gainDb.store (4.0f, std::memory_order_relaxed);
            record->lastUpdateMs.store (LinkPlatform::nowMs(), std::memory_order_relaxed);
            record->valid.store (1, std::memory_order_release);
        });
    });

    while (! accessOpen.load())
        std::this_thread::yield();

    ASSERT_TRUE (lumora.switchTo (2, -7.0f, false));
    audio.join();

    float gain = 0.0f;
    bool bypassed = true;
    EXPECT_FALSE (tessikOld.readFresh (gain, bypassed));
    EXPECT_EQ (gain, 0.0f);

    linktest::RecordFields fields;
    ASSERT_TRUE (GainLinkChannelTestAccess::readFields (tessikOld, fields));
    EXPECT_EQ (fields.valid, 0);
}
