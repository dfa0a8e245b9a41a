#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/*  The lock files through which Lumora and Tessik instances see each other:
        <application data>/GainLink/ID_<n>/lumora_<instanceId>.lock   text "<ms>|<letter>"
        <application data>/GainLink/ID_<n>/tessik_<instanceId>.lock   text "<ms>"
    A file is live while now - its last-write time <= 6000 ms (signed: a time in the future is
    live; an unreadable time is 0, so stale).

    Everything here runs on the message thread (or the thread that constructs or destroys a
    processor) and goes through LinkPlatform. Every failure is quiet: a function that cannot do
    its work returns false, an empty list or 0. Link IDs are clamped to 1..50 wherever a name is
    built from them. When the application-data folder is unknown nothing is written at all. */
namespace LinkLockFiles
{
    inline constexpr int lockFileTimeoutMs = 6000;
    /** Which lock files: a plug-in's own kind, or any (listing only). */
    enum class Kind
    {
        lumora,
        tessik,
        any
    };

    /** "lumora_*.lock", "tessik_*.lock" or "*.lock". */
    juce::String pattern (Kind kind);

    /** "lumora_" or "tessik_" + instanceId + ".lock" (Kind::any is treated as lumora). */
    juce::String fileName (Kind kind, const juce::String& instanceId);

    /** <application data>/GainLink, or File() when the application-data folder is unknown. */
    juce::File linkRoot();

    /** Creates the GainLink folder (owner-only) when missing and checks it; false when unusable. */
    bool ensureLinkRoot();

    /** <application data>/GainLink/ID_<id> (clamped), or File() when the root is unknown. */
    juce::File linkFolder (int id);

    /** True when the folder of id exists as a real directory. */
    bool linkFolderExists (int id);

    /** Creates the GainLink folder and the folder of id when missing; false when unusable. */
    bool ensureLinkFolder (int id);

    /** The lock file of one instance on id (File() when the root is unknown). */
    juce::File lockFileFor (int id, Kind kind, const juce::String& instanceId);

    /** The lock files of one kind in the folder of id, in listing order (injectable for tests),
        hidden files excluded. Empty when the folder does not exist. */
    juce::Array<juce::File> listLockFiles (int id, Kind kind);

    /** One listed lock file with its last-write time and liveness, the clock read for it. */
    struct LockFileEntry
    {
        juce::File file;
        juce::int64 lastWriteMs = 0;
        bool live = false;
    };

    /** listLockFiles with each file's time and liveness, in the same order. */
    std::vector<LockFileEntry> scanLockFiles (int id, Kind kind);

    /** Last-write time in ms since 1970, 0 when unreadable. */
    juce::int64 lastWriteMs (const juce::File& file);

    /** The liveness rule on its own: now - lastWrite <= 6000, signed. */
    bool isLiveAge (juce::int64 lastWriteMs, juce::int64 nowMs) noexcept;

    /** Liveness of one file, the clock read anew. */
    bool isLive (const juce::File& file);

    /** Deletes the file when it exists as a file; false otherwise. */
    bool deleteLockFile (const juce::File& file);

    /** Writes the lock file of one instance on id with the given text (whole-file replace). When
        createFolder is false and the folder is missing, nothing is written and false returned. */
    bool writeLockFile (int id, Kind kind, const juce::String& instanceId,
                        const juce::String& text, bool createFolder);

    /** "<ms>|<letter>", with "?" for letter 0. */
    juce::String lumoraText (juce::int64 ms, char letter);

    /** "<ms>". */
    juce::String tessikText (juce::int64 ms);

    /** The letter a Lumora lock file carries: the first character after the first "|", white
        space trimmed, when it is 'A'..'Z'; 0 otherwise (also for "?" and unreadable files). */
    char readLetter (const juce::File& file);

    /** A fresh instance id: "<ms>_<random>_<random>", each random 0..999998. */
    juce::String makeInstanceId();
}

/*  Lumora's own operations on the lock files. All run on the message thread. */
namespace LumoraLockFiles
{
    /** The first Link ID (1..50) without a live Lumora lock file; its stale files visited before
        the first live one are deleted. Writes the own lock file "<ms>|?" there (creating the
        folders) and returns it; when all 50 are busy, returns 1 and writes nothing. */
    int findLinkId (const juce::String& instanceId);

    /** The first letter 'A'..'Z' not carried by a live Lumora lock file on linkId (the own file
        included; 'A' when all are taken); rewrites the own lock file with it (the folder is not
        created). Returns the letter. */
    char assignInstanceLetter (int linkId, const juce::String& instanceId);

    /** The number of live Lumora lock files on linkId, the own one included. */
    int countLiveInstances (int linkId);

    /** Heartbeat: rewrites the own lock file "<ms>|<letter>" (the folder is not created). */
    bool refreshLockFile (int linkId, const juce::String& instanceId, char letter);

    /** Deletes the own lock file on oldId (when it exists) and writes it on newId (the folder is
        created) with the current letter. */
    bool moveLockFile (int oldId, int newId, const juce::String& instanceId, char letter);

    /** Deletes the own lock file on linkId when it exists. */
    bool deleteOwnLockFile (int linkId, const juce::String& instanceId);
}
