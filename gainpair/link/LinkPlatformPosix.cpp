#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS

#include "gainpair/link/LinkPlatform.h"
#include "gainpair/link/LinkPlatformInternal.h"
#include "gainpair/settings/LinkId.h"
#include "shared/state/StrictUtf8.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace LinkPlatform
{
namespace
{
    const char* pathOf (const juce::File& f) { return f.getFullPathName().toRawUTF8(); }

    bool isOwnedByMe (const struct stat& st) { return st.st_uid == ::geteuid(); }

    // Creates the missing folders above a link folder; these may be the user's own
    // application-data folder and its parents, so symbolic links above are allowed.
    bool makeParents (const juce::File& dir)
    {
        const auto path = dir.getFullPathName();

        if (path.isEmpty())
            return false;

        struct stat st {};

        if (::stat (path.toRawUTF8(), &st) == 0)
            return S_ISDIR (st.st_mode);

        if (errno != ENOENT)
            return false;

        const auto parent = dir.getParentDirectory();

        if (parent == dir || ! makeParents (parent))
            return false;

        return ::mkdir (path.toRawUTF8(), 0700) == 0 || errno == EEXIST;
    }

    // Opens dir, which must lie below the application-data folder: that folder as the system
    // names it (it and the folders above it may be links of the user's own), then each folder
    // below it without following a symbolic link, each a real directory of this user.
    // -1 when any of them is not.
    int openFolderBelowAppData (const juce::File& dir)
    {
        const auto base = appDataFolder();

        if (base == juce::File() || ! dir.isAChildOf (base))
            return -1;

        int fd = ::open (pathOf (base), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        for (const auto& part : juce::StringArray::fromTokens (dir.getRelativePathFrom (base), "/", ""))
        {
            if (fd < 0)
                break;

            const int next = (part.isEmpty() || part == "." || part == "..")
                               ? -1
                               : ::openat (fd, part.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close (fd);
            fd = next;

            struct stat st {};

            if (fd >= 0 && (::fstat (fd, &st) != 0 || ! S_ISDIR (st.st_mode) || ! isOwnedByMe (st)))
            {
                ::close (fd);
                fd = -1;
            }
        }

        return fd;
    }

    bool replaceInFolder (int dirFd, const juce::String& name, const juce::String& text)
    {
        // A hidden temporary name of our own next to the target; every scan ignores hidden files.
        thread_local juce::Random random;
        juce::String tempName;
        int fd = -1;

        for (int attempt = 0; attempt < 4 && fd < 0; ++attempt)
        {
            tempName = "." + name + ".tmp" + juce::String::toHexString (random.nextInt());
            fd = ::openat (dirFd, tempName.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

            if (fd < 0 && errno != EEXIST)
                return false;
        }

        if (fd < 0)
            return false;

        const char* bytes = text.toRawUTF8();
        const auto length = (size_t) text.getNumBytesAsUTF8();
        bool ok = ::write (fd, bytes, length) == (ssize_t) length;

        if (ok)
        {
            const auto now = nowMs();
            struct timespec times[2] {};
            times[0].tv_nsec = UTIME_NOW;
            times[1].tv_sec = (time_t) (now / 1000);
            times[1].tv_nsec = (long) (now % 1000) * 1000000L;

            if (now >= 0)
                ::futimens (fd, times);
        }

        ok = (::close (fd) == 0) && ok;

        if (ok && ::renameat (dirFd, tempName.toRawUTF8(), dirFd, name.toRawUTF8()) == 0)
            return true;

        ::unlinkat (dirFd, tempName.toRawUTF8(), 0);
        return false;
    }

    enum class Attach
    {
        attached,
        gone,        // no such record (or only an orphan, now removed)
        busy,        // transient: being created, or another user is freeing it
        refused
    };

    bool objectIsAcceptable (int fd, std::size_t size, bool checkSize)
    {
        struct stat st {};

        if (::fstat (fd, &st) != 0)
            return false;

        if (! S_ISREG (st.st_mode) || ! isOwnedByMe (st) || (st.st_mode & 077) != 0)
            return false;

        return ! checkSize || st.st_size >= (off_t) size;
    }

    bool isUnlinked (int fd)
    {
        struct stat st {};
        return ::fstat (fd, &st) != 0 || st.st_nlink == 0;
    }

    // A new shared-memory object is sparse: on a full filesystem the first store into its page
    // would raise SIGBUS. Reserving the page up front turns that into a failure here.
    bool reserveStorage (int fd, std::size_t size)
    {
        return ::posix_fallocate (fd, 0, (off_t) size) == 0;
    }

    Attach attachExisting (const juce::String& name, std::size_t size, SharedRecord& out)
    {
        const int fd = ::shm_open (name.toRawUTF8(), O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0);

        if (fd < 0)
            return errno == ENOENT ? Attach::gone : Attach::refused;

        if (! objectIsAcceptable (fd, size, false))
        {
            ::close (fd);
            return Attach::refused;
        }

        // Every user of a record holds a shared lock on it. If nobody does, whatever is there is
        // a leftover, whatever its length (users that all ended without closing, or a creator
        // that died before the object had its size): it is freed, as if the system had done so.
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            if (! isUnlinked (fd))
                ::shm_unlink (name.toRawUTF8());

            ::close (fd);
            return Attach::gone;
        }

        if (! objectIsAcceptable (fd, size, true))
        {
            // Too short and held: its creator is at work this very moment. Never map it:
            // touching bytes beyond its end would raise SIGBUS.
            ::close (fd);
            return Attach::busy;
        }

        if (::flock (fd, LOCK_SH | LOCK_NB) != 0)
        {
            ::close (fd);
            return Attach::busy;   // the last user is freeing it right now
        }

        if (isUnlinked (fd))
        {
            ::close (fd);
            return Attach::gone;   // freed between our open and our lock
        }

        void* view = reserveStorage (fd, size)
                       ? ::mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;

        if (view == MAP_FAILED)
        {
            ::close (fd);
            return Attach::refused;
        }

        out = { view, size, fd, name };
        return Attach::attached;
    }

    constexpr int attachAttempts = 20;

    void shortPause() { std::this_thread::sleep_for (std::chrono::milliseconds (1)); }
}

namespace detail
{
    juce::int64 systemNowMs() noexcept
    {
        struct timespec ts {};
        ::clock_gettime (CLOCK_REALTIME, &ts);
        return (juce::int64) ts.tv_sec * 1000 + (juce::int64) (ts.tv_nsec / 1000000);
    }

    juce::File systemAppDataFolder()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        const auto path = folder.getFullPathName();

        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || folder == juce::File ("/"))
            return {};

        return folder;
    }

    juce::Array<juce::File> systemListFiles (const juce::File& dir, const juce::String& pattern)
    {
        juce::Array<juce::File> result;

        if (dir == juce::File())
            return result;

        const int dirFd = ::open (pathOf (dir), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

        if (dirFd < 0)
            return result;

        DIR* d = ::fdopendir (dirFd);

        if (d == nullptr)
        {
            ::close (dirFd);
            return result;
        }

        while (auto* entry = ::readdir (d))
        {
            // A name is whatever bytes its creator chose: JUCE sees only names that are UTF-8
            // (its decoder misreads others, and writes past the end of a string made of some).
            if (entry->d_name[0] == '.' || ! StrictUtf8::isValid (entry->d_name, std::strlen (entry->d_name)))
                continue;

            const auto name = juce::String::fromUTF8 (entry->d_name);

            if (! name.matchesWildcard (pattern, false))
                continue;

            struct stat st {};

            if (::fstatat (dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || ! S_ISREG (st.st_mode))
                continue;

            result.add (dir.getChildFile (name));
        }

        ::closedir (d);
        return result;
    }
}

//==============================================================================
bool isDirectoryNoFollow (const juce::File& dir)
{
    if (dir == juce::File())
        return false;

    struct stat st {};
    return ::lstat (pathOf (dir), &st) == 0 && S_ISDIR (st.st_mode);
}

bool ensurePrivateDirectory (const juce::File& dir, bool requirePrivate)
{
    if (dir == juce::File())
        return false;

    const auto path = dir.getFullPathName();
    struct stat st {};

    if (::lstat (path.toRawUTF8(), &st) != 0)
    {
        if (errno != ENOENT || ! makeParents (dir.getParentDirectory()))
            return false;

        if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
            return false;

        if (::lstat (path.toRawUTF8(), &st) != 0)
            return false;
    }

    if (! S_ISDIR (st.st_mode) || ! isOwnedByMe (st))
        return false;

    if (requirePrivate && (st.st_mode & 077) != 0)
        return ::chmod (path.toRawUTF8(), st.st_mode & 0700) == 0;

    return true;
}

juce::int64 lastWriteMs (const juce::File& file)
{
    if (file == juce::File())
        return 0;

    struct stat st {};

    if (::lstat (pathOf (file), &st) != 0)
        return 0;

    return (juce::int64) st.st_mtim.tv_sec * 1000 + (juce::int64) (st.st_mtim.tv_nsec / 1000000);
}

bool setLastWriteMs (const juce::File& file, juce::int64 ms)
{
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_NOW;
    auto secs = ms / 1000;
    auto rem = ms % 1000;

    if (rem < 0)
    {
        rem += 1000;
        --secs;
    }

    times[1].tv_sec = (time_t) secs;
    times[1].tv_nsec = (long) rem * 1000000L;
    return ::utimensat (AT_FDCWD, pathOf (file), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool replaceFileWithText (const juce::File& file, const juce::String& text)
{
    if (file == juce::File())
        return false;

    // Everything below happens relative to the folder as opened and checked here, so a folder
    // renamed or swapped for a symbolic link meanwhile cannot redirect the write.
    const int dirFd = openFolderBelowAppData (file.getParentDirectory());

    if (dirFd < 0)
        return false;

    const auto ok = replaceInFolder (dirFd, file.getFileName(), text);
    ::close (dirFd);
    return ok;
}

juce::String readSmallTextFile (const juce::File& file, int maxBytes)
{
    if (file == juce::File() || maxBytes <= 0)
        return {};

    const int fd = ::open (pathOf (file), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);

    if (fd < 0)
        return {};

    struct stat st {};
    juce::String result;

    if (::fstat (fd, &st) == 0 && S_ISREG (st.st_mode))
    {
        juce::HeapBlock<char> buffer ((size_t) maxBytes);
        const auto n = ::read (fd, buffer.get(), (size_t) maxBytes);

        if (n > 0)
            result = juce::String::createStringFromData (buffer.get(), (int) n);   // as File::loadFileAsString
    }

    ::close (fd);
    return result;
}

bool deleteFile (const juce::File& file)
{
    if (file == juce::File())
        return false;

    struct stat st {};

    if (::lstat (pathOf (file), &st) != 0 || S_ISDIR (st.st_mode))
        return false;

    return ::unlink (pathOf (file)) == 0;
}

//==============================================================================
juce::String systemRecordName (int linkId)
{
    return "/" + recordNamePrefix().replaceCharacter ('/', '_') + juce::String (LinkId::clamp (linkId))
           + "_u" + juce::String ((juce::int64) ::geteuid());
}

AttachResult createOrOpenRecord (int linkId, std::size_t size, SharedRecord& out)
{
    out = {};
    const auto name = systemRecordName (linkId);

    for (int attempt = 0; attempt < attachAttempts; ++attempt)
    {
        const int fd = ::shm_open (name.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);

        if (fd >= 0)
        {
            // Lock before the object gets its size: anyone who sees it full-sized also sees
            // that it is in use, and a zero-sized object is never mapped by anyone. Until the
            // lock is taken the new object looks like a leftover: if someone took it for one
            // and removed it meanwhile, start over.
            if (::flock (fd, LOCK_SH | LOCK_NB) != 0 || isUnlinked (fd))
            {
                ::close (fd);
                shortPause();
                continue;
            }

            // Nobody else maps an object that is still short, so while it is, it is ours alone.
            if (::fchmod (fd, 0600) != 0 || ! reserveStorage (fd, size))
            {
                ::shm_unlink (name.toRawUTF8());
                ::close (fd);
                return AttachResult::failed;
            }

            void* view = ::mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);

            if (view == MAP_FAILED)
            {
                SharedRecord unused;
                unused.handle = fd;
                unused.systemName = name;
                closeRecord (unused);
                return AttachResult::failed;
            }

            out = { view, size, fd, name };
            return AttachResult::createdNew;
        }

        if (errno != EEXIST)
            return AttachResult::failed;

        switch (attachExisting (name, size, out))
        {
            case Attach::attached: return AttachResult::openedExisting;
            case Attach::refused:  return AttachResult::failed;
            case Attach::gone:     break;                    // try creating it again at once
            case Attach::busy:     shortPause(); break;
        }
    }

    return AttachResult::failed;
}

bool openExistingRecord (int linkId, std::size_t size, SharedRecord& out)
{
    out = {};
    const auto name = systemRecordName (linkId);

    for (int attempt = 0; attempt < attachAttempts; ++attempt)
    {
        switch (attachExisting (name, size, out))
        {
            case Attach::attached: return true;
            case Attach::refused:
            case Attach::gone:     return false;
            case Attach::busy:     shortPause(); break;
        }
    }

    return false;
}

void closeRecord (SharedRecord& record)
{
    if (record.view != nullptr)
        ::munmap (record.view, record.size);

    if (record.handle >= 0)
    {
        const int fd = (int) record.handle;

        // The last user frees the record. While we hold the exclusive lock, nobody can
        // attach; anyone who opened the name meanwhile sees it unlinked and starts over.
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0 && ! isUnlinked (fd))
            ::shm_unlink (record.systemName.toRawUTF8());

        ::close (fd);
    }

    record = {};
}

void removeOrphanedRecord (int linkId)
{
    const auto name = systemRecordName (linkId);
    const int fd = ::shm_open (name.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);

    if (fd < 0)
        return;

    struct stat st {};

    if (::fstat (fd, &st) == 0 && isOwnedByMe (st) && ::flock (fd, LOCK_EX | LOCK_NB) == 0 && ! isUnlinked (fd))
        ::shm_unlink (name.toRawUTF8());

    ::close (fd);
}
}

#endif
