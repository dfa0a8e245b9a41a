// The record's storage: a full shared-memory filesystem, and leftovers of creators that died
// before their record was complete.
#include "LinkTestSupport.h"
#include "common/FullSharedMemory.h"
#include "common/LinkTestEnvironment.h"

#include "gainpair/link/GainLinkChannel.h"

#include <gtest/gtest.h>

#include <sys/file.h>

using linktest::recordObjectExists;
using linktest::runInChild;

namespace
{
    constexpr int cannotMount = 77;

    // Plants an object under the record name of id as a dead or stuck creator would leave it.
    int plantObject (int id, off_t size)
    {
        const int fd = ::shm_open (LinkPlatform::systemRecordName (id).toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0 && size > 0)
            EXPECT_EQ (::ftruncate (fd, size), 0);
        return fd;
    }
}

TEST (GainLinkRecordStorage, FullSharedMemoryMeansNoRecordUntilThereIsRoom)
{
    // Every step ends the child with its own code; a crash on the first store into a page the
    // filesystem cannot give ends it with 128 + SIGBUS.
    std::string whyNot;
    linktest::Pipe reason;

    const int result = runInChild ([&reason]
    {
        reason.closeRead();
        const auto failure = fullshm::mountFullSharedMemory();
        if (! failure.empty())
        {
            for (char c : failure)
                reason.send (c);
            return cannotMount;
        }

        ScopedLinkTestEnvironment env;
        GainLinkChannel lumora, tessik;

        if (lumora.create (3, 2.0f, false) || lumora.isMapped())
            return 1;

        lumora.publish (2.0f, false);
        if (tessik.open (3) || recordObjectExists (3))
            return 2;   // nothing half-made is left under the name

        fullshm::makeRoom();

        if (! lumora.create (3, 2.0f, false) || ! tessik.open (3))
            return 3;

        float gain = 0.0f;
        bool bypassed = true;
        if (! tessik.readFresh (gain, bypassed) || gain != 2.0f || bypassed)
            return 4;

        return 0;
    });

    reason.closeWrite();
    for (char c = reason.receive(); c != 0; c = reason.receive())
        whyNot += c;

    if (result == cannotMount)
        GTEST_SKIP() << "no tiny /dev/shm can be mounted here (" << whyNot << ")";

    EXPECT_EQ (result, 0) << "128 + " << SIGBUS << " is SIGBUS";
}

TEST (GainLinkRecordStorage, LeftoverNobodyHoldsIsReplacedWhateverItsLength)
{
    struct Case
    {
        const char* name;
        off_t size;
        bool someoneHoldsIt;   // a creator still at work: the object is not a leftover
        bool created;
    };

    const Case cases[] = {
        { "empty, nobody holds it",         0,  false, true },
        { "short, nobody holds it",         8,  false, true },
        { "full length, nobody holds it",   72, false, true },
        { "empty, its creator holds it",    0,  true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedLinkTestEnvironment env;
        env.useManualClock (1'700'000'000'000);

        const int planted = plantObject (31, c.size);
        ASSERT_GE (planted, 0);

        if (c.someoneHoldsIt)
            ASSERT_EQ (::flock (planted, LOCK_SH), 0);
        else
            ::close (planted);

        // A reader never creates, but it clears a leftover away.
        GainLinkChannel tessik;
        EXPECT_FALSE (tessik.open (31));
        EXPECT_EQ (recordObjectExists (31), c.someoneHoldsIt);

        if (! c.someoneHoldsIt)
        {
            const int again = plantObject (31, c.size);
            ASSERT_GE (again, 0);
            ::close (again);
        }

        GainLinkChannel lumora;
        EXPECT_EQ (lumora.create (31, -3.0f, true), c.created);

        if (c.created)
        {
            // A new record: the creator's values, zero elsewhere.
            float gain = 0.0f;
            bool bypassed = false;
            EXPECT_TRUE (lumora.readFresh (gain, bypassed));
            EXPECT_EQ (gain, -3.0f);
            EXPECT_TRUE (bypassed);
            EXPECT_EQ (lumora.masterLetter(), 0);
        }
        else
        {
            struct stat st {};
            ASSERT_EQ (::fstat (planted, &st), 0);
            EXPECT_EQ (st.st_size, c.size);
            ::close (planted);
        }
    }
}
