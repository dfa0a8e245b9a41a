/*
 * Tests the Link lock-file layer, whose lock files live under GainLink/ID_<n>, against a scoped
 * test environment whose manual clock stands at now0. The fixture plants files with a chosen write
 * time, now0 minus an age, and can impose a listing order, so that results depending on which file
 * is met first are repeatable. The cases cover liveness at the 6000 ms edge, Link ID choice,
 * letter assignment, moving and counting lock files, and refusal of symbolic links or foreign
 * folders. They also cover unreadable names, missing folders, an unknown root and ID clamping.
 */
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkPlatform.h"
#include "common/LinkTestEnvironment.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

#include "LinkTestSupport.h"

using LinkLockFiles::Kind;

namespace
{
    // Deliberately not on a whole second, so that second-resolution file times would show.
    constexpr juce::int64 now0 = 1'700'000'000'500;

    // Which order the environment's directory listing hands files to the lock-file code; system
    // removes the hook and leaves the platform's own order.
    enum class Order
    {
        system,
        ascending,
        descending
    };

    class LockFilesTest : public ::testing::Test
    {
    public:
        // The manual clock is set before any test body runs, so every write stamp and every age
        // check in the test is measured from now0.
        LockFilesTest() { env.useManualClock (now0); }

        void setOrder (Order order)
        {
            if (order == Order::system)
            {
                env.setListingOrder ({});
                return;
            }

            // The hook sorts by file name only, so ascending gives lumora_1, lumora_2, lumora_3
            // and descending the reverse; cases that delete stale files depend on this order.
            env.setListingOrder ([order] (juce::Array<juce::File>& files)
            {
                std::sort (files.begin(), files.end(), [order] (const juce::File& a, const juce::File& b)
                {
                    return order == Order::ascending ? a.getFileName() < b.getFileName()
                                                     : a.getFileName() > b.getFileName();
                });
            });
        }

        // Builds the expected path by hand, with no clamping, so that tests compare the library's
        // own paths against a fixed layout.
        juce::File folder (int id) const { return env.root().getChildFile ("GainLink").getChildFile ("ID_" + juce::String (id)); }

        /** A lock file written ageMs before now0 (negative: in the future). */
        juce::File plant (int id, const juce::String& name, juce::int64 ageMs, const juce::String& text = "1|?")
        {
            // The folder is made first because a case may have deleted the whole GainLink tree;
            // the default text "1|?" is a Lumora body with no letter, and liveness is judged by
            // the file time set below, not by the text.
            EXPECT_TRUE (LinkLockFiles::ensureLinkFolder (id));
            const auto f = folder (id).getChildFile (name);
            EXPECT_TRUE (LinkPlatform::replaceFileWithText (f, text));
            // The age is subtracted from now0, so ageMs 6001 stamps now0 - 6001 and a negative age
            // stamps a time after now0.
            EXPECT_TRUE (LinkPlatform::setLastWriteMs (f, now0 - ageMs));
            return f;
        }

        /** Like plant, with the file's bytes as they stand (any byte, NUL included). */
        juce::File plantBytes (int id, const juce::String& name, juce::int64 ageMs, const std::string& bytes)
        {
            EXPECT_TRUE (LinkLockFiles::ensureLinkFolder (id));
            const auto f = folder (id).getChildFile (name);
            // Raw bytes go to disk without any text conversion, so NUL bytes, byte-order marks and
            // invalid UTF-8 reach the reader as written.
            EXPECT_TRUE (f.replaceWithData (bytes.data(), bytes.size()));
            EXPECT_TRUE (LinkPlatform::setLastWriteMs (f, now0 - ageMs));
            return f;
        }

        // The instance name "me" passed to the LumoraLockFiles calls below yields this file name.
        juce::File ownLock (int id) const { return folder (id).getChildFile ("lumora_me.lock"); }

        ScopedLinkTestEnvironment env;
    };
}

TEST_F (LockFilesTest, LivenessUsesMillisecondAgesAndTreatsFutureAsLive)
{
    struct Case
    {
        const char* name;
        juce::int64 ageMs;
        bool live;
    };

    // Ages are inclusive up to 6000 ms: 6000 is live and 6001 stale. A negative age is a future
    // time and counts as live; an age of now0 + 86400000 gives a write time of -86400000, which
    // must read as long past.
    const Case cases[] = {
        { "just written",             0,        true  },
        { "5999 ms old",              5999,     true  },
        { "exactly 6000 ms old",      6000,     true  },
        { "6001 ms old",              6001,     false },
        { "an hour old",              3600000,  false },
        { "1 ms in the future",       -1,       true  },
        { "a day in the future",      -86400000, true },
        // A time before 1970 is far in the past, not wrapped round into the future.
        { "written in 1969",          now0 + 86400000, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto f = plant (1, "lumora_x.lock", c.ageMs);
        // The exact millisecond value must come back, including the 500 ms past the whole second
        // in now0.
        EXPECT_EQ (LinkLockFiles::lastWriteMs (f), now0 - c.ageMs);
        EXPECT_EQ (LinkLockFiles::isLive (f), c.live);
    }

    // A file whose time cannot be read counts as written at 0: stale.
    const auto missing = folder (1).getChildFile ("lumora_gone.lock");
    EXPECT_EQ (LinkLockFiles::lastWriteMs (missing), 0);
    EXPECT_FALSE (LinkLockFiles::isLive (missing));
    EXPECT_FALSE (LinkLockFiles::isLiveAge (0, now0));
    // The extremes of the range must land on the right side: the largest time is far in the future
    // and live, the smallest far in the past and stale.
    EXPECT_TRUE (LinkLockFiles::isLiveAge (std::numeric_limits<juce::int64>::max(), now0));
    EXPECT_FALSE (LinkLockFiles::isLiveAge (std::numeric_limits<juce::int64>::min(), now0));
}

TEST_F (LockFilesTest, WritesStampTheLinkClockAndReplaceTheWholeText)
{
    // The longer first text would leave a visible tail if the second write only overwrote in
    // place, so equality below proves the whole text is replaced.
    ASSERT_TRUE (LinkLockFiles::writeLockFile (3, Kind::tessik, "t1", "first text, longer", true));
    env.setNow (now0 + 123);
    ASSERT_TRUE (LinkLockFiles::writeLockFile (3, Kind::tessik, "t1", LinkLockFiles::tessikText (now0 + 123), false));

    const auto f = folder (3).getChildFile ("tessik_t1.lock");
    EXPECT_EQ (f.loadFileAsString(), juce::String (now0 + 123));
    // The file time is the link clock's value at the write, now0 + 123, not the real time.
    EXPECT_EQ (LinkLockFiles::lastWriteMs (f), now0 + 123);

    // No temporary file is left behind, and nothing else is in the folder.
    EXPECT_EQ (folder (3).getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // This count also includes hidden entries, so a leftover dot-named temporary file would raise
    // it above 1.
    EXPECT_EQ (folder (3).getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // Windows hands the private folder's access list on to the files made in it; Wine gives
    // new files the Unix umask's mode instead, inside a folder that others cannot enter.
    if (! runningUnderWine())
        EXPECT_TRUE (linktest::isPrivateToUser (f));
}

TEST_F (LockFilesTest, FindLinkIdChoosesFirstIdWithoutLiveLumora)
{
    struct Case
    {
        const char* name;
        Order order;
        std::function<void (LockFilesTest&)> setup;
        int expectedId;
        std::vector<juce::String> present;   // relative to GainLink
        std::vector<juce::String> absent;
    };

    // The two ordered cases show the scan's rule: stale Lumora files met before the first live one
    // are deleted, and the scan stops there. Ascending deletes lumora_1 and keeps lumora_3;
    // descending deletes lumora_3 and keeps lumora_1. Tessik files never block an ID, a future
    // time blocks it, and with 1, 2 and 4 busy the free 3 is taken.
    const Case cases[] = {
        { "nothing yet", Order::system, [] (LockFilesTest&) {}, 1, { "ID_1/lumora_me.lock" }, {} },
        { "live Lumora on 1, no folder 2", Order::system,
          [] (LockFilesTest& t) { t.plant (1, "lumora_a.lock", 100); },
          2, { "ID_1/lumora_a.lock", "ID_2/lumora_me.lock" }, {} },
        { "only stale Lumora files on 1", Order::system,
          [] (LockFilesTest& t) { t.plant (1, "lumora_a.lock", 7000); t.plant (1, "lumora_b.lock", 6001); },
          1, { "ID_1/lumora_me.lock" }, { "ID_1/lumora_a.lock", "ID_1/lumora_b.lock" } },
        { "stale, live, stale listed in that order", Order::ascending,
          [] (LockFilesTest& t) { t.plant (1, "lumora_1.lock", 9000); t.plant (1, "lumora_2.lock", 10); t.plant (1, "lumora_3.lock", 9000); },
          2, { "ID_1/lumora_2.lock", "ID_1/lumora_3.lock", "ID_2/lumora_me.lock" }, { "ID_1/lumora_1.lock" } },
        { "the same files listed the other way round", Order::descending,
          [] (LockFilesTest& t) { t.plant (1, "lumora_1.lock", 9000); t.plant (1, "lumora_2.lock", 10); t.plant (1, "lumora_3.lock", 9000); },
          2, { "ID_1/lumora_1.lock", "ID_1/lumora_2.lock", "ID_2/lumora_me.lock" }, { "ID_1/lumora_3.lock" } },
        { "only a live Tessik on 1", Order::system,
          [] (LockFilesTest& t) { t.plant (1, "tessik_a.lock", 0, "1"); },
          1, { "ID_1/tessik_a.lock", "ID_1/lumora_me.lock" }, {} },
        { "Lumora file with a time in the future", Order::system,
          [] (LockFilesTest& t) { t.plant (1, "lumora_a.lock", -60000); },
          2, { "ID_2/lumora_me.lock" }, {} },
        { "exactly 6000 ms old is still live", Order::system,
          [] (LockFilesTest& t) { t.plant (1, "lumora_a.lock", 6000); },
          2, { "ID_1/lumora_a.lock", "ID_2/lumora_me.lock" }, {} },
        { "hidden, folder and link entries do not count", Order::system,
          [] (LockFilesTest& t)
          {
              // A dot-named temporary file, a directory and a symbolic link, all with Lumora-like
              // names, must each be ignored when deciding whether ID 1 is busy.
              t.plant (1, ".lumora_a_temp1.lock", 0);
              t.folder (1).getChildFile ("lumora_dir.lock").createDirectory();
              // The link target is a real file planted in another Link ID's folder, so the link is
              // not dangling.
              const auto target = t.plant (7, "elsewhere.txt", 0);
              linktest::makeSymbolicLink (target, t.folder (1).getChildFile ("lumora_link.lock"));
          },
          1, { "ID_1/lumora_me.lock", "ID_1/.lumora_a_temp1.lock", "ID_1/lumora_dir.lock" }, {} },
        { "a busy 1 and 2, then a free 3 between existing folders", Order::system,
          [] (LockFilesTest& t) { t.plant (1, "lumora_a.lock", 0); t.plant (2, "lumora_b.lock", 0); t.plant (4, "lumora_c.lock", 0); },
          3, { "ID_3/lumora_me.lock" }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts without a GainLink folder, so the previous case's own lock file cannot
        // make an ID look busy.
        env.root().getChildFile ("GainLink").deleteRecursively();
        setOrder (c.order);
        c.setup (*this);

        EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), c.expectedId);

        const auto linkRoot = env.root().getChildFile ("GainLink");

        for (const auto& p : c.present)
            EXPECT_TRUE (linkRoot.getChildFile (p).exists()) << p;

        for (const auto& p : c.absent)
            EXPECT_FALSE (linkRoot.getChildFile (p).exists()) << p;

        const auto own = ownLock (c.expectedId);
        // Choosing an ID announces the instance with no letter yet, stamped with the clock at
        // now0.
        EXPECT_EQ (own.loadFileAsString(), juce::String (now0) + "|?");
        EXPECT_EQ (LinkLockFiles::lastWriteMs (own), now0);

        EXPECT_TRUE (linktest::isPrivateToUser (folder (c.expectedId)));
    }
}

TEST_F (LockFilesTest, FindLinkIdWithEveryIdBusyTakesOneAndWritesNothing)
{
    // Every ID from 1 to 50 holds a live Lumora file, 1000 ms old, claiming letter A.
    for (int id = 1; id <= 50; ++id)
        plant (id, "lumora_other" + juce::String (id) + ".lock", 1000, "1|A");

    // With no free ID the choice falls back to 1, and no own lock file is written on any ID.
    EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), 1);

    for (int id = 1; id <= 50; ++id)
        EXPECT_FALSE (ownLock (id).exists()) << id;

    // The letter assignment then announces the instance on 1.
    EXPECT_EQ (LumoraLockFiles::assignInstanceLetter (1, "me"), 'B');
    EXPECT_EQ (ownLock (1).loadFileAsString(), juce::String (now0) + "|B");
}

TEST_F (LockFilesTest, FoldersAreNeverReachedThroughSymbolicLinks)
{
    const auto outside = env.root().getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (LinkLockFiles::ensureLinkRoot());

    // ID_1 is a link to a folder holding a live Lumora file: not a folder of ours. Link ID 1 is
    // chosen, as for a missing folder, but nothing is written through the link.
    ASSERT_TRUE (LinkPlatform::replaceFileWithText (outside.getChildFile ("lumora_x.lock"), "1|A"));
    if (! linktest::makeSymbolicLink (outside, folder (1)))
        GTEST_SKIP() << "no symbolic links here";

    // A link named ID_1 is not treated as a Link folder, so its live Lumora file is neither listed
    // nor counted.
    EXPECT_FALSE (LinkLockFiles::linkFolderExists (1));
    EXPECT_TRUE (LinkLockFiles::listLockFiles (1, Kind::lumora).isEmpty());
    EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), 1);
    EXPECT_FALSE (outside.getChildFile ("lumora_me.lock").exists());
    EXPECT_FALSE (LumoraLockFiles::refreshLockFile (1, "me", 'A'));
    EXPECT_FALSE (LumoraLockFiles::moveLockFile (2, 1, "me", 'A'));
    // Only the planted file remains outside: the choice, refresh and move all wrote nothing
    // through the link.
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFiles), 1);

    // The GainLink folder itself a link: refused as a whole.
    const auto linkRoot = env.root().getChildFile ("GainLink");
    ASSERT_TRUE (linkRoot.deleteRecursively());
    ASSERT_TRUE (linktest::makeSymbolicLink (outside, linkRoot));
    // When GainLink itself is a link, creating the root is refused; findLinkId still answers 1 but
    // writes nothing, leaving outside with its one file.
    EXPECT_FALSE (LinkLockFiles::ensureLinkRoot());
    EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), 1);
    EXPECT_FALSE (LinkLockFiles::writeLockFile (5, Kind::tessik, "t", "1", true));
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (LockFilesTest, FolderSwappedForALinkDuringWritesGetsNothing)
{
   #if JUCE_WINDOWS
    // The Windows form holds the folders of a write open against renaming; staging the swap
    // needs an atomic exchange of two names, which Windows does not offer and Wine does not enforce.
    GTEST_SKIP() << "no atomic exchange of two names on Windows; the held folders cannot be raced here";
   #else
    // Someone who can rename inside the application-data folder swaps the GainLink folder with
    // a link to a folder of theirs, back and forth, while heartbeats are written. Whatever the
    // moment of a swap, nothing may be written into their folder.
    const auto outside = env.root().getChildFile ("outside");
    ASSERT_TRUE (outside.getChildFile ("ID_1").createDirectory());
    ASSERT_TRUE (LinkLockFiles::ensureLinkFolder (1));

    const auto linkRoot = env.root().getChildFile ("GainLink").getFullPathName();
    const auto swapped = env.root().getChildFile ("GainLink.swap").getFullPathName();
    // The spare name GainLink.swap points at the outside folder; each exchange swaps it with the
    // real GainLink, so the path alternates between folder and link.
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), swapped.toRawUTF8()), 0);

    std::atomic<bool> stop { false };
    std::atomic<int> swaps { 0 };
    std::thread swapper ([&]
    {
        while (! stop.load())
            if (::renameat2 (AT_FDCWD, linkRoot.toRawUTF8(), AT_FDCWD, swapped.toRawUTF8(), RENAME_EXCHANGE) == 0)
                ++swaps;
    });

    const auto start = juce::Time::getMillisecondCounter();
    int written = 0;

    // Writes run for at most 1500 ms, stopping early as soon as anything appears in the outside
    // ID_1 folder.
    while (juce::Time::getMillisecondCounter() - start < 1500
           && outside.getChildFile ("ID_1").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0)
    {
        written += LumoraLockFiles::refreshLockFile (1, "me", 'A') ? 1 : 0;
        written += LinkLockFiles::writeLockFile (1, Kind::tessik, "t", "1", false) ? 1 : 0;
    }

    stop = true;
    swapper.join();

    // Back to the real folder for the checks below.
    if (LinkPlatform::isDirectoryNoFollow (juce::File (swapped)))
        ASSERT_EQ (::renameat2 (AT_FDCWD, linkRoot.toRawUTF8(), AT_FDCWD, swapped.toRawUTF8(), RENAME_EXCHANGE), 0);

    // More than 100 swaps shows the race was exercised, and some successful writes show the loop
    // did not fail everything outright.
    EXPECT_GT (swaps.load(), 100);
    EXPECT_GT (written, 0) << "some heartbeats fell between swaps";
    EXPECT_EQ (outside.getChildFile ("ID_1").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    EXPECT_TRUE (LumoraLockFiles::refreshLockFile (1, "me", 'A'));
    EXPECT_TRUE (folder (1).getChildFile ("lumora_me.lock").existsAsFile());
   #endif
}

TEST_F (LockFilesTest, ExistingLinkRootIsMadePrivateOrRefused)
{
    const auto linkRoot = env.root().getChildFile ("GainLink");
    ASSERT_TRUE (linkRoot.createDirectory());
    // The root starts open to everyone, so findLinkId must narrow an existing folder rather than
    // only create private ones.
    ASSERT_TRUE (linktest::openToEveryone (linkRoot));
    ASSERT_FALSE (linktest::isPrivateToUser (linkRoot));

    EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), 1);

    // Wine turns any access list set on an existing folder into a wider Unix mode, so the
    // narrowing can only be seen on Windows and POSIX.
    if (! runningUnderWine())
    {
        EXPECT_TRUE (linktest::isPrivateToUser (linkRoot));
        // The lock file written inside the narrowed root is private too.
        EXPECT_TRUE (linktest::isPrivateToUser (linkRoot.getChildFile ("ID_1").getChildFile ("lumora_me.lock")));
    }

    // Someone else's folder is not used at all.
    ASSERT_TRUE (linkRoot.deleteRecursively());
    ASSERT_TRUE (linkRoot.createDirectory());

    if (! linktest::giveToAnotherUser (linkRoot))
        GTEST_SKIP() << "cannot hand a folder to another user here";

    // A root owned by another user is not used: the answer still falls back to 1, and nothing is
    // made inside.
    EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), 1);
    EXPECT_EQ (linkRoot.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (LockFilesTest, LettersSkipThoseOfLiveLumoraFiles)
{
    struct File
    {
        juce::String name;
        juce::int64 ageMs;
        std::string text;   // the file's bytes
    };

    struct Case
    {
        const char* name;
        std::vector<File> files;
        char expected;
    };

    std::vector<File> allLetters;

    for (char l = 'A'; l <= 'Z'; ++l)
        allLetters.push_back ({ "lumora_" + juce::String::charToString (l) + ".lock", 0, std::string ("1|") + l });

    // The letter is the first character after the first bar, with white space trimmed, and counts
    // only if it is a capital and its file is live. So "1||B", "1|b" and a text without a bar
    // claim nothing, and "1|AB" claims A. A NUL ends the text, so both NUL files claim nothing;
    // the UTF-16 file decodes to "1|A". With all 26 taken the answer falls back to A.
    const Case cases[] = {
        { "empty folder", {}, 'A' },
        { "A and B live, a question mark", { { "lumora_1.lock", 0, "1|A" }, { "lumora_2.lock", 10, "1|B" }, { "lumora_3.lock", 0, "1|?" } }, 'C' },
        { "all 26 live", allLetters, 'A' },
        { "a stale A does not count", { { "lumora_1.lock", 6001, "1|A" }, { "lumora_2.lock", 0, "1|B" } }, 'A' },
        { "white space around the letter", { { "lumora_1.lock", 0, "1| A \r\n" }, { "lumora_2.lock", 0, "1|\tB" } }, 'C' },
        { "only the first character after the first bar",
          { { "lumora_1.lock", 0, "1|AB" }, { "lumora_2.lock", 0, "1||B" }, { "lumora_3.lock", 0, "1|b" }, { "lumora_4.lock", 0, "B" } }, 'B' },
        { "Tessik files are not read", { { "tessik_1.lock", 0, "1|A" } }, 'A' },
        { "bytes that are not text", { { "lumora_1.lock", 0, "1|\xc3\x84" }, { "lumora_2.lock", 0, "1|A" } }, 'B' },
        { "vertical tab and form feed are white space", { { "lumora_1.lock", 0, "1|\vA" }, { "lumora_2.lock", 0, "1|\f B" } }, 'C' },
        { "the text ends at a NUL byte",
          { { "lumora_1.lock", 0, std::string ("1\0|A", 4) }, { "lumora_2.lock", 0, std::string ("1|\0B", 4) } }, 'A' },
        { "a UTF-16 text with its byte-order mark, decoded as JUCE decodes files",
          { { "lumora_1.lock", 0, std::string ("\xff\xfe" "1\0|\0A\0", 8) } }, 'B' },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        env.root().getChildFile ("GainLink").deleteRecursively();
        // The folder is made again because the line above deleted the whole tree.
        ASSERT_TRUE (LinkLockFiles::ensureLinkFolder (3));

        for (const auto& f : c.files)
            plantBytes (3, f.name, f.ageMs, f.text);

        EXPECT_EQ (LumoraLockFiles::assignInstanceLetter (3, "me"), c.expected);
        // The chosen letter is written into the own lock file with the clock value now0.
        EXPECT_EQ (ownLock (3).loadFileAsString(), juce::String (now0) + "|" + juce::String::charToString (c.expected));

        // Stale files are skipped, never deleted.
        for (const auto& f : c.files)
            EXPECT_TRUE (folder (3).getChildFile (f.name).existsAsFile());
    }
}

TEST_F (LockFilesTest, MovedLockFileKeepsItsLetterUntilReassigned)
{
    EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), 1);
    EXPECT_EQ (LumoraLockFiles::assignInstanceLetter (1, "me"), 'A');

    env.setNow (now0 + 50);
    // The move stamps the new file at now0 + 50 and keeps letter A; the old file goes but folder 1
    // stays.
    EXPECT_TRUE (LumoraLockFiles::moveLockFile (1, 9, "me", 'A'));
    EXPECT_FALSE (ownLock (1).exists());
    EXPECT_TRUE (folder (1).isDirectory());
    EXPECT_EQ (ownLock (9).loadFileAsString(), juce::String (now0 + 50) + "|A");

    // Its own moved file still says A, so the instance becomes B on the empty Link ID.
    EXPECT_EQ (LumoraLockFiles::assignInstanceLetter (9, "me"), 'B');
    // The only live file on 9 is the instance's own.
    EXPECT_EQ (LumoraLockFiles::countLiveInstances (9), 1);

    EXPECT_TRUE (LumoraLockFiles::deleteOwnLockFile (9, "me"));
    EXPECT_FALSE (ownLock (9).exists());
    // A second delete reports false because there is no longer a file.
    EXPECT_FALSE (LumoraLockFiles::deleteOwnLockFile (9, "me"));
}

TEST_F (LockFilesTest, CountAndListSeeOnlyTheirOwnKind)
{
    plant (4, "lumora_a.lock", 0);
    plant (4, "lumora_b.lock", 5000);
    // Ages 0 and 5000 are live and 8000 is stale, so two live instances are expected.
    plant (4, "lumora_c.lock", 8000);
    plant (4, "tessik_d.lock", 0, "1");
    // The dot-named temporary file and the .txt file must not be listed as lock files of any kind.
    plant (4, ".lumora_e_temp3.lock", 0);
    plant (4, "lumora_f.txt", 0);

    EXPECT_EQ (LumoraLockFiles::countLiveInstances (4), 2);
    EXPECT_EQ (LumoraLockFiles::countLiveInstances (5), 0);
    // Listing keeps stale files, so three Lumora files appear, and any adds the single Tessik one
    // for four.
    EXPECT_EQ (LinkLockFiles::listLockFiles (4, Kind::lumora).size(), 3);
    EXPECT_EQ (LinkLockFiles::listLockFiles (4, Kind::tessik).size(), 1);
    EXPECT_EQ (LinkLockFiles::listLockFiles (4, Kind::any).size(), 4);
    EXPECT_TRUE (folder (4).getChildFile ("lumora_c.lock").existsAsFile());   // counting deletes nothing

    setOrder (Order::descending);
    // Entries come back in listing order, here descending, each with its write time and its
    // liveness at now0.
    const auto entries = LinkLockFiles::scanLockFiles (4, Kind::lumora);
    ASSERT_EQ (entries.size(), 3u);
    const std::tuple<const char*, juce::int64, bool> expected[] = {
        { "lumora_c.lock", now0 - 8000, false }, { "lumora_b.lock", now0 - 5000, true }, { "lumora_a.lock", now0, true }
    };

    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].file.getFileName(), std::get<0> (expected[i]));
        EXPECT_EQ (entries[i].lastWriteMs, std::get<1> (expected[i]));
        EXPECT_EQ (entries[i].live, std::get<2> (expected[i]));
    }
}

#if ! JUCE_WINDOWS
TEST_F (LockFilesTest, NamesThatAreNotUtf8AreNeverListed)
{
    // A file name is the bytes its creator chose. JUCE's decoder reads overlong forms and, making
    // a string of a name written with them, writes past the string's end.
    plant (4, "lumora_a.lock", 0);
    std::string overlong;
    for (int i = 0; i < 40; ++i)
        overlong += "\xc0\xbc";
    // Only the first name is valid UTF-8; the others are invalid byte sequences or lack the .lock
    // ending, and none of them may be listed.
    const std::string names[] = { "lumora_\xc3\xb1.lock", "lumora_" + overlong + ".lock", "lumora_" + std::string (80, '\xc0') + ".lock",
                                  "lumora_\xed\xa0\x80.lock", "lumora_\xd8" };
    // Removed by name before the environment clears the folder through JUCE.
    struct Planted
    {
        // The destructor runs at the end of the test body, before the fixture's environment clears
        // the folder, so those names never reach JUCE's decoder.
        ~Planted() { for (const auto& p : paths) ::unlink (p.c_str()); }
        std::vector<std::string> paths;
    } planted;

    for (const auto& name : names)
    {
        planted.paths.push_back (folder (4).getFullPathName().toStdString() + "/" + name);
        // Created through the system call with raw bytes, so the names on disk are exactly the
        // bytes above.
        const int fd = ::open (planted.paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE (fd, 0) << name;
        ::close (fd);
    }

    std::vector<juce::String> listed;
    for (const auto& file : LinkLockFiles::listLockFiles (4, Kind::lumora))
        listed.push_back (file.getFileName());
    std::sort (listed.begin(), listed.end());
    // Only the plain name and the valid UTF-8 name are listed, once sorted.
    EXPECT_EQ (listed, (std::vector<juce::String> { "lumora_a.lock", juce::String::fromUTF8 ("lumora_\xc3\xb1.lock") }));
}
#endif

TEST_F (LockFilesTest, HeartbeatIntoMissingFolderFailsQuietly)
{
    struct Case
    {
        const char* name;
        std::function<bool()> write;
    };

    const Case cases[] = {
        { "Lumora heartbeat", [] { return LumoraLockFiles::refreshLockFile (6, "me", 'A'); } },
        { "Lumora letter", [] { return LumoraLockFiles::assignInstanceLetter (6, "me") == 'A' && LinkLockFiles::linkFolderExists (6); } },
        { "Tessik heartbeat", [] { return LinkLockFiles::writeLockFile (6, Kind::tessik, "t", "1", false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (c.write());
        // None of the writes may create the missing Link folder as a side effect.
        EXPECT_FALSE (folder (6).exists());
    }

    // With the GainLink folder gone as well.
    env.root().getChildFile ("GainLink").deleteRecursively();
    EXPECT_FALSE (LumoraLockFiles::refreshLockFile (6, "me", 'A'));
    EXPECT_FALSE (env.root().getChildFile ("GainLink").exists());
}

TEST_F (LockFilesTest, UnknownRootWritesNoLockFileAnywhere)
{
    const auto cwd = env.root().getChildFile ("cwd");
    ASSERT_TRUE (cwd.createDirectory());
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The working directory is set to an empty folder, so any write that fell back to a relative
    // path would show up there.
    ASSERT_TRUE (cwd.setAsCurrentWorkingDirectory());

    env.makeRootUnknown();
    // An unknown root is an empty File; every query then gives its default answer (ID 1, letter A,
    // count 0) and every write fails.
    EXPECT_EQ (LinkLockFiles::linkRoot(), juce::File());
    EXPECT_EQ (LumoraLockFiles::findLinkId ("me"), 1);
    EXPECT_EQ (LumoraLockFiles::assignInstanceLetter (1, "me"), 'A');
    EXPECT_EQ (LumoraLockFiles::countLiveInstances (1), 0);
    EXPECT_FALSE (LumoraLockFiles::refreshLockFile (1, "me", 'A'));
    EXPECT_FALSE (LumoraLockFiles::moveLockFile (1, 2, "me", 'A'));
    EXPECT_FALSE (LinkLockFiles::writeLockFile (3, Kind::tessik, "t", "1", true));
    EXPECT_FALSE (LinkLockFiles::ensureLinkFolder (3));

    previous.setAsCurrentWorkingDirectory();
    // Nothing was written into the working directory or under a GainLink folder at the file-system
    // root.
    EXPECT_EQ (cwd.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (juce::File ("/GainLink").exists());
}

TEST (LinkLockFileNames, IdsAreClampedWhereverANameIsBuilt)
{
    ScopedLinkTestEnvironment env;
    const auto linkRoot = env.root().getChildFile ("GainLink");

    struct Case
    {
        int id;
        const char* folder;
    };

    // IDs are clamped to 1 through 50: 0 and -7 become 1, and 51 and 1 << 30 become 50.
    const Case cases[] = { { 1, "ID_1" }, { 50, "ID_50" }, { 0, "ID_1" }, { -7, "ID_1" }, { 51, "ID_50" }, { 1 << 30, "ID_50" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (LinkLockFiles::linkFolder (c.id), linkRoot.getChildFile (c.folder));
        EXPECT_EQ (LinkLockFiles::lockFileFor (c.id, Kind::tessik, "x"), linkRoot.getChildFile (c.folder).getChildFile ("tessik_x.lock"));
    }

    EXPECT_EQ (LinkLockFiles::lumoraText (12, 'Q'), "12|Q");
    // A letter of 0 is written as a question mark, the form meaning no letter yet.
    EXPECT_EQ (LinkLockFiles::lumoraText (12, 0), "12|?");
    EXPECT_EQ (LinkLockFiles::tessikText (99), "99");
}

TEST (LinkPlatformSystem, ClockAndApplicationDataFolderAreTheOnesJuceReads)
{
    // The link's own clock (POSIX: clock_gettime; Windows: _ftime64_s) and JUCE's read the same
    // wall clock, and the link's folder is the one JUCE names the user's application data.
    const auto before = juce::Time::currentTimeMillis();
    const auto now = LinkPlatform::nowMs();
    const auto after = juce::Time::currentTimeMillis();
    // The 20 ms margin allows for the time between the three readings; the link's value must lie
    // within the JUCE readings taken around it.
    EXPECT_GE (now, before - 20);
    EXPECT_LE (now, after + 20);

    EXPECT_EQ (LinkPlatform::appDataFolder(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}
