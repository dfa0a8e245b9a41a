#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>

/*  The gain link's own platform layer: every operating-system call of the link goes through
    here. Two forms exist: a POSIX one (shared memory with shm_open, private folders, st_mtim
    file times) and a Windows one (named file mappings, the roaming application-data folder).

    Threads: nowMs() may be called from any thread, including audio threads (no lock, no
    allocation). Everything else runs on the message thread (or the thread that constructs or
    destroys a processor) and may allocate and touch the file system.

    Test hooks (clock, root folder, record-name prefix, listing order) are process-wide. They
    are meant to be set before the objects under test are created and restored afterwards. */
namespace LinkPlatform
{
    //==============================================================================
    // Clock

    /** Wall-clock milliseconds since 1970-01-01 UTC, or the injected clock's reading. */
    juce::int64 nowMs() noexcept;

    using ClockFunction = juce::int64 (*)() noexcept;

    /** Replaces the clock for every caller in the process; nullptr restores the system clock. */
    void setClock (ClockFunction clock) noexcept;

    //==============================================================================
    // Folders and files

    /** The per-user application-data folder under which the link keeps its folder, or the
        injected root. Returns File() when no such folder can be determined; callers then
        write nothing at all. */
    juce::File appDataFolder();

    /** Replaces the application-data folder for the whole process. An empty File() makes the
        folder "unknown" (as when the system cannot name it). */
    void overrideRootFolder (const juce::File& root);

    /** Undoes overrideRootFolder. */
    void clearRootFolderOverride();

    /** True when the path is a real directory (a symbolic link is not followed and does not count). */
    bool isDirectoryNoFollow (const juce::File& dir);

    /** Makes sure dir exists as a directory that only this user can use: creates it (and missing
        parents) with owner-only access when missing, refuses a symbolic link, a non-directory
        or a folder owned by someone else, and narrows an own folder's mode to owner-only when
        requirePrivate is true. Returns false when the folder is not usable. */
    bool ensurePrivateDirectory (const juce::File& dir, bool requirePrivate);

    /** The file's last-write time in milliseconds since 1970 (millisecond resolution), or 0 when
        it cannot be read. A symbolic link is not followed. */
    juce::int64 lastWriteMs (const juce::File& file);

    /** Sets the file's last-write time (tests age files with this). */
    bool setLastWriteMs (const juce::File& file, juce::int64 ms);

    /** The regular files directly inside dir whose names match the wildcard pattern, in the order
        of the folder listing (or the injected order). Hidden files (names starting with a dot),
        folders and symbolic links are never listed. Empty when dir is not a readable directory. */
    juce::Array<juce::File> listFiles (const juce::File& dir, const juce::String& pattern);

    using ListingOrder = std::function<void (juce::Array<juce::File>&)>;

    /** Lets tests reorder every listing returned by listFiles; an empty function restores the
        system's order. */
    void setListingOrder (ListingOrder order);

    /** Replaces the whole file with the 8-bit text: writes a hidden temporary file in the same
        folder and renames it over the target, then stamps the file with nowMs(). Only files
        below the application-data folder are written: every folder from there down to the
        file's must be a real directory of this user (a symbolic link is not followed), and the
        write happens in the folder as opened and checked, so a folder renamed or swapped for a
        link meanwhile changes nothing. Fails quietly (returns false) otherwise. */
    bool replaceFileWithText (const juce::File& file, const juce::String& text);

    /** Reads at most maxBytes of the file and decodes them as File::loadFileAsString does (the
        text ends at a NUL byte); empty when it cannot be read. A symbolic link is not followed. */
    juce::String readSmallTextFile (const juce::File& file, int maxBytes = 256);

    /** Deletes a file (never a folder); a symbolic link is removed, not followed. */
    bool deleteFile (const juce::File& file);

    //==============================================================================
    // Named shared memory

    /** Default portable prefix of the record names; the Link ID follows it. */
    inline constexpr const char* defaultRecordNamePrefix = "GainLink_ID_";

    juce::String recordNamePrefix();

    /** Replaces the record-name prefix for the whole process; an empty prefix restores the default. */
    void setRecordNamePrefix (const juce::String& prefix);

    /** The name of the record of linkId as the system sees it. Windows: prefix + id, in the
        session's own namespace. POSIX: "/" + prefix + id + "_u" + user id, so that two users
        never meet on one name. */
    juce::String systemRecordName (int linkId);

    /** One mapped view of a named record and the handle that keeps it. */
    struct SharedRecord
    {
        void* view = nullptr;
        std::size_t size = 0;
        std::intptr_t handle = -1;   // POSIX: descriptor; Windows: mapping handle (-1 = none)
        juce::String systemName;

        bool isOpen() const noexcept { return view != nullptr; }
    };

    enum class AttachResult
    {
        failed,
        createdNew,        // a new record, every byte zero
        openedExisting
    };

    /** Creates the record of linkId with the given size, or attaches to an existing one. An
        existing object is used only if it belongs to this user, is private and is at least size
        bytes long. */
    AttachResult createOrOpenRecord (int linkId, std::size_t size, SharedRecord& out);

    /** Attaches to an existing record of linkId without creating one. */
    bool openExistingRecord (int linkId, std::size_t size, SharedRecord& out);

    /** Unmaps and closes; when this was the last user of the record, the record is freed. */
    void closeRecord (SharedRecord& record);

    /** Frees a record left behind by users that all ended without closing it (also removes
        one of this user's that nobody holds). Tests use it to clean up. */
    void removeOrphanedRecord (int linkId);
}
