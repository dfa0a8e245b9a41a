/*
 * Runs the link across processes and, on POSIX, checks its privacy. A LinkChild starts the child
 * program on a named scenario under the same ScopedLinkTestEnvironment, and waitUntilReady must
 * return before the test reads what the child set up. finish or kill then ends the child. Records
 * of a killed child vanish once no view holds them. A forked child dropped to uid 65534 probes the
 * record and folders, and objects planted under a record's name make that Link ID unusable and are
 * left untouched.
 */
#include "LinkTestSupport.h"

#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkLockFiles.h"
#include "common/LinkTestEnvironment.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <dirent.h>
#endif

using linktest::LinkChild;
using linktest::recordObjectExists;

#if ! JUCE_WINDOWS
using linktest::runInChild;
#endif

TEST (GainLinkAcrossProcesses, PublishReadAndWriteBackBothWays)
{
    ScopedLinkTestEnvironment env;
    GainLinkChannel lumora;
    ASSERT_TRUE (lumora.create (20, 0.0f, false));
    // Published before the child starts, so the child's reader on 20 already finds a fresh value.
    lumora.publish (7.25f, false);

    // The child: Tessik on 20 (reads 7.25 dB and writes back -5.75) and Lumora on 21.
    LinkChild child (env, "readerAndPublisher");
    // The returned number counts the child's failed checks, so 0 also means its write-back on 20
    // and its publish on 21 are in place before they are read here.
    ASSERT_EQ (child.waitUntilReady(), 0);

    float total = 0.0f;
    EXPECT_TRUE (lumora.readTotalApplied (total));
    EXPECT_EQ (total, -5.75f);

    GainLinkChannel tessik;
    ASSERT_TRUE (tessik.open (21));
    float gain = 0.0f;
    bool bypassed = false;
    EXPECT_TRUE (tessik.readFresh (gain, bypassed));
    EXPECT_EQ (gain, 3.5f);
    EXPECT_TRUE (bypassed);

    // finish creates "done" in the environment root, which lets the child exit; 0 is its exit
    // code.
    EXPECT_EQ (child.finish(), 0);

    // The child's views were closed when it ended; ours keeps record 21 alive.
    EXPECT_TRUE (recordObjectExists (21));
    // Reading through the surviving view still works after the child that created record 21 has
    // gone.
    EXPECT_TRUE (tessik.readTotalApplied (total));
}

TEST (GainLinkAcrossProcesses, RecordOfKilledProcessIsFreedWhenNobodyElseHoldsIt)
{
    struct Case
    {
        const char* name;
        bool parentHoldsView;
    };

    const Case cases[] = { { "nobody else holds it", false }, { "the parent holds a view", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedLinkTestEnvironment env;

        // The child: a Lumora on 22 that claimed master as 'D' and publishes 9 dB.
        LinkChild child (env, "holder");
        ASSERT_EQ (child.waitUntilReady(), 0);

        GainLinkChannel tessik;

        // Opened before the kill, so this view keeps the killed child's section alive.
        if (c.parentHoldsView)
            ASSERT_TRUE (tessik.open (22));

        // A kill ends the child without it closing its views, as a crashing host would end.
        child.kill();

        if (c.parentHoldsView)
        {
            // Still there, with the dead publisher's values.
            EXPECT_EQ (tessik.masterLetter(), 'D');
            GainLinkChannel again;
            ASSERT_TRUE (again.open (22));
            // Closing both views leaves no holder, so this case ends in the same state as the one
            // where nobody held it.
            tessik.close();
            again.close();
        }

        // Nobody holds it any more: it counts as gone, and a new one starts from zero.
        GainLinkChannel reader;
        EXPECT_FALSE (reader.open (22));
        EXPECT_FALSE (recordObjectExists (22));

        GainLinkChannel lumora;
        // Zero for masterLetter and total shows that nothing of the dead 'D' publisher's record
        // survived.
        ASSERT_TRUE (lumora.create (22, -1.0f, false));
        EXPECT_EQ (lumora.masterLetter(), 0);
        float total = 1.0f;
        EXPECT_TRUE (lumora.readTotalApplied (total));
        EXPECT_EQ (total, 0.0f);
        float gain = 0.0f;
        bool bypassed = true;
        EXPECT_TRUE (lumora.readFresh (gain, bypassed));
        EXPECT_EQ (gain, -1.0f);
    }
}

// The privacy of the POSIX form: file modes, owners and another user's processes. The Windows
// form's privacy (security descriptors of the mapping and the folders) is tested in
// LinkPrivacyWindowsTest.cpp.
#if ! JUCE_WINDOWS
TEST (GainLinkPrivacy, AnotherUserCannotReachRecordOrLockFolder)
{
    // Switching to uid 65534 in the child needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";

    ScopedLinkTestEnvironment env;
    // Opening the environment root lets the other user reach linkRoot, so any refusal comes from
    // the link's own modes.
    ASSERT_EQ (::chmod (env.root().getFullPathName().toRawUTF8(), 0755), 0);

    GainLinkChannel lumora;
    ASSERT_TRUE (lumora.create (25, 1.0f, false));
    ASSERT_EQ (LumoraLockFiles::findLinkId ("owner"), 1);

    const auto linkRoot = LinkLockFiles::linkRoot();
    const auto lockFile = LinkLockFiles::lockFileFor (1, LinkLockFiles::Kind::lumora, "owner");
    ASSERT_TRUE (lockFile.existsAsFile());

    struct stat st {};
    ASSERT_EQ (::stat (linkRoot.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0700u);
    ASSERT_EQ (::stat (LinkLockFiles::linkFolder (1).getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0700u);
    ASSERT_EQ (::stat (lockFile.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0077, 0u);
    // The record's /dev/shm entry must grant only the owner read and write.
    ASSERT_EQ (::stat (("/dev/shm" + LinkPlatform::systemRecordName (25)).toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0600u);

    const auto recordName = LinkPlatform::systemRecordName (25);
    const int reached = runInChild ([&]
    {
        // The group goes first because setgid would fail after setuid gave up root; 100 lies
        // outside the mask's range of 0 to 63, so it marks a failed drop.
        if (::setgid (65534) != 0 || ::setuid (65534) != 0)
            return 100;

        int r = 0;
        const int rw = ::shm_open (recordName.toRawUTF8(), O_RDWR, 0);
        const int ro = ::shm_open (recordName.toRawUTF8(), O_RDONLY, 0);
        // Each reachable thing sets one bit: 1 read-write open, 2 read-only open, 4 channel open,
        // 8 listing the root, 16 reading the lock file, 32 creating a file there; for example 2|8
        // gives 10.
        r |= (rw >= 0 ? 1 : 0) | (ro >= 0 ? 2 : 0);

        GainLinkChannel intruder;
        r |= intruder.open (25) ? 4 : 0;

        DIR* d = ::opendir (linkRoot.getFullPathName().toRawUTF8());
        r |= d != nullptr ? 8 : 0;
        r |= ::open (lockFile.getFullPathName().toRawUTF8(), O_RDONLY) >= 0 ? 16 : 0;
        r |= ::open (linkRoot.getChildFile ("planted").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT, 0666) >= 0 ? 32 : 0;
        return r;
    });

    EXPECT_EQ (reached, 0) << "bit mask of what the other user could reach";
}

TEST (GainLinkPrivacy, PlantedObjectsAreRefusedWithoutCrash)
{
    struct Case
    {
        const char* name;
        off_t size;
        mode_t mode;
        bool otherOwner;
        bool symlink;
    };

    // (An own, private object of any length that nobody holds is a leftover and is replaced.)
    const Case cases[] = {
        { "empty, readable by the group", 0, 0640, false, false },
        { "readable by the group",     72, 0640, false, false },
        { "writable by everyone",      72, 0666, false, false },
        { "another user's",            72, 0600, true,  false },
        { "symbolic link",             72, 0600, false, true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Handing the object to uid 65534 with fchown needs root.
        if (c.otherOwner && ::geteuid() != 0)
            continue;

        ScopedLinkTestEnvironment env;
        const auto name = LinkPlatform::systemRecordName (30);
        const auto path = "/dev/shm" + name;
        // Including the pid keeps this target's name apart from other runs'; O_EXCL below fails if
        // it already exists.
        const auto target = juce::String ("/dev/shm/") + "kvtest_target_" + juce::String ((int) ::getpid());

        if (c.symlink)
        {
            const int fd = ::open (target.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600);
            ASSERT_GE (fd, 0);
            ASSERT_EQ (::ftruncate (fd, c.size), 0);
            ::close (fd);
            ASSERT_EQ (::symlink (target.toRawUTF8(), path.toRawUTF8()), 0);
        }
        else
        {
            const int fd = ::shm_open (name.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600);
            ASSERT_GE (fd, 0);
            ASSERT_EQ (::ftruncate (fd, c.size), 0);
            // fchmod sets the mode exactly, whatever the umask took from 0600 at creation.
            ASSERT_EQ (::fchmod (fd, c.mode), 0);

            if (c.otherOwner)
                ASSERT_EQ (::fchown (fd, 65534, 65534), 0);

            ::close (fd);
        }

        linktest::expectLinkIdUnusable (30);

        // Left exactly as planted.
        struct stat st {};
        // stat follows a symbolic link, so the symlink case checks its target's size and 0600
        // mode.
        ASSERT_EQ (::stat (path.toRawUTF8(), &st), 0);
        EXPECT_EQ (st.st_size, c.size);
        EXPECT_EQ (st.st_mode & 0777, c.mode);

        ::unlink (path.toRawUTF8());

        if (c.symlink)
            ::unlink (target.toRawUTF8());
    }
}

#endif
