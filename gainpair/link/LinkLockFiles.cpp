/*
 * Maintains the lock files by which instances announce themselves on each Link ID folder under the
 * application-data folder. LinkLockFiles builds the paths (returning File() all the way down when
 * the root is unknown), lists them, judges liveness by last-write time against nowMs() and reads
 * or writes their text; LumoraLockFiles composes these. findLinkId comes first, since it alone
 * creates the folders and writes the own file as "<ms>|?"; assignInstanceLetter, refreshLockFile
 * and deleteOwnLockFile never create a folder, so a vanished folder silently ends the heartbeat
 * until moveLockFile recreates one.
 */
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkPlatform.h"
#include "gainpair/settings/LinkId.h"

namespace LinkLockFiles
{
juce::String pattern (Kind kind)
{
    switch (kind)
    {
        case Kind::lumora: return "lumora_*.lock";
        case Kind::tessik: return "tessik_*.lock";
        // Kind::any leaves the switch and gets the pattern that matches both kinds.
        case Kind::any:    break;
    }

    return "*.lock";
}

juce::String fileName (Kind kind, const juce::String& instanceId)
{
    // Any kind other than tessik, Kind::any included, gets the lumora prefix.
    return (kind == Kind::tessik ? "tessik_" : "lumora_") + instanceId + ".lock";
}

juce::File linkRoot()
{
    const auto appData = LinkPlatform::appDataFolder();

    // An unknown application-data folder yields an empty root, which linkFolder and lockFileFor
    // pass on as File().
    if (appData == juce::File())
        return {};

    return appData.getChildFile ("GainLink");
}

bool ensureLinkRoot()
{
    const auto root = linkRoot();
    return root != juce::File() && LinkPlatform::ensurePrivateDirectory (root, true);
}

juce::File linkFolder (int id)
{
    const auto root = linkRoot();

    if (root == juce::File())
        return {};

    // The id is clamped before the name is built, so an out-of-range id still names one of the 50
    // folders.
    return root.getChildFile ("ID_" + juce::String (LinkId::clamp (id)));
}

bool linkFolderExists (int id)
{
    // Both checks refuse a symbolic link, so a root that is a link makes every folder count as
    // missing.
    return LinkPlatform::isDirectoryNoFollow (linkRoot()) && LinkPlatform::isDirectoryNoFollow (linkFolder (id));
}

bool ensureLinkFolder (int id)
{
    return ensureLinkRoot() && LinkPlatform::ensurePrivateDirectory (linkFolder (id), true);
}

juce::File lockFileFor (int id, Kind kind, const juce::String& instanceId)
{
    const auto folder = linkFolder (id);

    if (folder == juce::File())
        return {};

    return folder.getChildFile (fileName (kind, instanceId));
}

juce::Array<juce::File> listLockFiles (int id, Kind kind)
{
    if (! linkFolderExists (id))
        return {};

    return LinkPlatform::listFiles (linkFolder (id), pattern (kind));
}

std::vector<LockFileEntry> scanLockFiles (int id, Kind kind)
{
    std::vector<LockFileEntry> entries;

    for (const auto& file : listLockFiles (id, kind))
    {
        const auto t = lastWriteMs (file);
        // The clock is read anew for each file, so each entry's liveness reflects the moment it
        // was checked.
        entries.push_back ({ file, t, isLiveAge (t, LinkPlatform::nowMs()) });
    }

    return entries;
}

juce::int64 lastWriteMs (const juce::File& file)
{
    return LinkPlatform::lastWriteMs (file);
}

bool isLiveAge (juce::int64 lastWrite, juce::int64 now) noexcept
{
    // Computed without overflow: a time far in the future is live, the epoch is stale.
    if (lastWrite >= now)
        return true;

    // Example: now 10000 and lastWrite 4000 give 6000, live; lastWrite 3999 gives 6001, stale.
    // Because now > lastWrite here, the unsigned difference is exact even when lastWrite is
    // negative.
    return (juce::uint64) now - (juce::uint64) lastWrite <= (juce::uint64) lockFileTimeoutMs;
}

bool isLive (const juce::File& file)
{
    const auto lastWrite = lastWriteMs (file);
    return isLiveAge (lastWrite, LinkPlatform::nowMs());
}

bool deleteLockFile (const juce::File& file)
{
    return file != juce::File() && LinkPlatform::deleteFile (file);
}

bool writeLockFile (int id, Kind kind, const juce::String& instanceId, const juce::String& text, bool createFolder)
{
    if (linkRoot() == juce::File())
        return false;

    // With createFolder the folders are made when missing; without it, a missing folder makes the
    // write fail.
    if (createFolder ? ! ensureLinkFolder (id) : ! linkFolderExists (id))
        return false;

    return LinkPlatform::replaceFileWithText (lockFileFor (id, kind, instanceId), text);
}

juce::String lumoraText (juce::int64 ms, char letter)
{
    const bool hasLetter = letter >= 'A' && letter <= 'Z';
    // Example: (1700, 'C') gives "1700|C"; (1700, 0) or any non-capital gives "1700|?".
    return juce::String (ms) + "|" + juce::String::charToString ((juce::juce_wchar) (hasLetter ? letter : '?'));
}

juce::String tessikText (juce::int64 ms)
{
    return juce::String (ms);
}

char readLetter (const juce::File& file)
{
    const auto text = LinkPlatform::readSmallTextFile (file);

    // A Tessik file ("<ms>"), an empty read or an unreadable file has no '|' and yields 0.
    if (! text.containsChar ('|'))
        return 0;

    // An empty remainder gives character 0 and a lowercase letter falls outside 'A'..'Z'; both
    // return 0.
    const auto c = text.fromFirstOccurrenceOf ("|", false, false).trim()[0];
    return (c >= 'A' && c <= 'Z') ? (char) c : 0;
}

juce::String makeInstanceId()
{
    juce::Random random;   // seeded from the system on construction
    // Each value lies in 0..999998; with the millisecond time, two instances created in the same
    // millisecond still differ unless both random draws also coincide.
    const auto first = random.nextInt (999999);
    const auto second = random.nextInt (999999);
    return juce::String (juce::Time::currentTimeMillis()) + "_" + juce::String (first) + "_" + juce::String (second);
}
}

//==============================================================================
namespace LumoraLockFiles
{
using LinkLockFiles::Kind;

int findLinkId (const juce::String& instanceId)
{
    // Without a known application-data folder nothing is written anywhere: the instance
    // starts unannounced on Link ID 1.
    if (LinkLockFiles::linkRoot() == juce::File() || ! LinkLockFiles::ensureLinkRoot())
        return 1;

    // The first live file marks the ID busy and ends the scan, so stale files listed after it in
    // that folder are left in place.
    for (int n = LinkId::min; n <= LinkId::max; ++n)
    {
        bool busy = false;

        if (LinkLockFiles::linkFolderExists (n))
        {
            for (const auto& file : LinkLockFiles::listLockFiles (n, Kind::lumora))
            {
                if (LinkLockFiles::isLive (file))
                {
                    busy = true;
                    break;
                }

                LinkLockFiles::deleteLockFile (file);
            }
        }

        if (! busy)
        {
            // The letter 0 writes "?" until assignInstanceLetter picks a real one; the folders are
            // created here.
            LinkLockFiles::writeLockFile (n, Kind::lumora, instanceId,
                                          LinkLockFiles::lumoraText (LinkPlatform::nowMs(), 0), true);
            return n;
        }
    }

    return 1;
}

char assignInstanceLetter (int linkId, const juce::String& instanceId)
{
    bool used[26] = {};

    // Only live files count, and readLetter returns only 'A'..'Z', so letter - 'A' is always
    // 0..25. Example: live files carrying A and C give B.
    for (const auto& file : LinkLockFiles::listLockFiles (linkId, Kind::lumora))
        if (LinkLockFiles::isLive (file))
            if (const auto letter = LinkLockFiles::readLetter (file); letter != 0)
                used[letter - 'A'] = true;

    // Stays 'A' when all 26 letters are taken.
    char letter = 'A';

    for (int i = 0; i < 26; ++i)
    {
        if (! used[i])
        {
            letter = (char) ('A' + i);
            break;
        }
    }

    refreshLockFile (linkId, instanceId, letter);
    return letter;
}

int countLiveInstances (int linkId)
{
    int count = 0;

    for (const auto& file : LinkLockFiles::listLockFiles (linkId, Kind::lumora))
        if (LinkLockFiles::isLive (file))
            ++count;

    return count;
}

bool refreshLockFile (int linkId, const juce::String& instanceId, char letter)
{
    return LinkLockFiles::writeLockFile (linkId, Kind::lumora, instanceId,
                                         LinkLockFiles::lumoraText (LinkPlatform::nowMs(), letter), false);
}

bool moveLockFile (int oldId, int newId, const juce::String& instanceId, char letter)
{
    // The old file is removed first; its result does not affect the return value, which is that of
    // the write on newId.
    deleteOwnLockFile (oldId, instanceId);
    return LinkLockFiles::writeLockFile (newId, Kind::lumora, instanceId,
                                         LinkLockFiles::lumoraText (LinkPlatform::nowMs(), letter), true);
}

bool deleteOwnLockFile (int linkId, const juce::String& instanceId)
{
    // Checking the folder first avoids touching a path whose folder has gone.
    if (! LinkLockFiles::linkFolderExists (linkId))
        return false;

    return LinkLockFiles::deleteLockFile (LinkLockFiles::lockFileFor (linkId, Kind::lumora, instanceId));
}
}
