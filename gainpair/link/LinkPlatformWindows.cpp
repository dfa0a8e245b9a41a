#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#include "gainpair/link/LinkPlatform.h"
#include "gainpair/link/LinkPlatformInternal.h"
#include "gainpair/settings/LinkId.h"

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
 #define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlobj.h>
#include <sys/timeb.h>

// Windows form of the link's platform layer. The record lives in the session's own namespace
// (no "Global\" prefix), so processes of other logons never see it, and the system frees it
// when the last handle and view are gone. The roaming application-data folder is private to
// the user; folders created below it inherit its access rules.

namespace LinkPlatform
{
namespace
{
    DWORD attributesOf (const juce::File& f)
    {
        return ::GetFileAttributesW (f.getFullPathName().toWideCharPointer());
    }

    bool isReparsePoint (DWORD attributes)
    {
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

    bool isPlainFile (const juce::File& f)
    {
        const auto a = attributesOf (f);
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0 && ! isReparsePoint (a);
    }

    constexpr juce::uint64 fileTimeEpochOffset = 116444736000000000ull;   // 1601 to 1970 in 100 ns
}

namespace detail
{
    juce::int64 systemNowMs() noexcept
    {
        struct __timeb64 t {};

        if (_ftime64_s (&t) != 0)
            return 0;

        return (juce::int64) t.time * 1000 + (juce::int64) t.millitm;
    }

    juce::File systemAppDataFolder()
    {
        WCHAR path[MAX_PATH + 1] = {};

        if (! ::SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE) || path[0] == 0)
            return {};

        return juce::File (juce::String (path));
    }

    juce::Array<juce::File> systemListFiles (const juce::File& dir, const juce::String& pattern)
    {
        juce::Array<juce::File> result;

        if (! isDirectoryNoFollow (dir))
            return result;

        for (const auto& f : dir.findChildFiles (juce::File::findFiles, false, pattern))
            if (! f.getFileName().startsWithChar ('.') && isPlainFile (f))
                result.add (f);

        return result;
    }
}

//==============================================================================
bool isDirectoryNoFollow (const juce::File& dir)
{
    if (dir == juce::File())
        return false;

    const auto a = attributesOf (dir);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0 && ! isReparsePoint (a);
}

bool ensurePrivateDirectory (const juce::File& dir, bool)
{
    if (dir == juce::File())
        return false;

    if (attributesOf (dir) == INVALID_FILE_ATTRIBUTES)
        dir.createDirectory();

    return isDirectoryNoFollow (dir);
}

juce::int64 lastWriteMs (const juce::File& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};

    if (file == juce::File()
        || ! ::GetFileAttributesExW (file.getFullPathName().toWideCharPointer(), GetFileExInfoStandard, &data))
        return 0;

    const auto ft = ((juce::uint64) data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    return (juce::int64) ((ft - fileTimeEpochOffset) / 10000);
}

bool setLastWriteMs (const juce::File& file, juce::int64 ms)
{
    HANDLE h = ::CreateFileW (file.getFullPathName().toWideCharPointer(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);

    if (h == INVALID_HANDLE_VALUE)
        return false;

    const auto ft = (juce::uint64) ms * 10000 + fileTimeEpochOffset;
    FILETIME t;
    t.dwLowDateTime = (DWORD) (ft & 0xffffffffu);
    t.dwHighDateTime = (DWORD) (ft >> 32);
    const bool ok = ::SetFileTime (h, nullptr, nullptr, &t) != 0;
    ::CloseHandle (h);
    return ok;
}

bool replaceFileWithText (const juce::File& file, const juce::String& text)
{
    // Checked first: JUCE asserts when the temporary file cannot be created.
    if (file == juce::File() || ! isDirectoryNoFollow (file.getParentDirectory()))
        return false;

    const auto existing = attributesOf (file);

    if (existing != INVALID_FILE_ATTRIBUTES && ! isPlainFile (file))
        return false;

    if (! file.replaceWithText (text))
        return false;

    setLastWriteMs (file, nowMs());
    return true;
}

juce::String readSmallTextFile (const juce::File& file, int maxBytes)
{
    if (file == juce::File() || maxBytes <= 0 || ! isPlainFile (file))
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock block;
    in.readIntoMemoryBlock (block, maxBytes);

    return block.toString();   // as File::loadFileAsString
}

bool deleteFile (const juce::File& file)
{
    const auto a = attributesOf (file);

    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;

    return ::DeleteFileW (file.getFullPathName().toWideCharPointer()) != 0;
}

//==============================================================================
juce::String systemRecordName (int linkId)
{
    return recordNamePrefix().replaceCharacter ('\\', '_') + juce::String (LinkId::clamp (linkId));
}

AttachResult createOrOpenRecord (int linkId, std::size_t size, SharedRecord& out)
{
    out = {};
    const auto name = systemRecordName (linkId);

    HANDLE h = ::CreateFileMappingA (INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, (DWORD) size,
                                     name.toRawUTF8());
    const DWORD lastError = ::GetLastError();

    if (h == nullptr)
        return AttachResult::failed;

    void* view = ::MapViewOfFile (h, FILE_MAP_ALL_ACCESS, 0, 0, size);

    if (view == nullptr)
    {
        ::CloseHandle (h);
        return AttachResult::failed;
    }

    out.view = view;
    out.size = size;
    out.handle = (std::intptr_t) h;
    out.systemName = name;
    return lastError == ERROR_ALREADY_EXISTS ? AttachResult::openedExisting : AttachResult::createdNew;
}

bool openExistingRecord (int linkId, std::size_t size, SharedRecord& out)
{
    out = {};
    const auto name = systemRecordName (linkId);

    HANDLE h = ::OpenFileMappingA (FILE_MAP_ALL_ACCESS, FALSE, name.toRawUTF8());

    if (h == nullptr)
        return false;

    void* view = ::MapViewOfFile (h, FILE_MAP_ALL_ACCESS, 0, 0, size);

    if (view == nullptr)
    {
        ::CloseHandle (h);
        return false;
    }

    out.view = view;
    out.size = size;
    out.handle = (std::intptr_t) h;
    out.systemName = name;
    return true;
}

void closeRecord (SharedRecord& record)
{
    if (record.view != nullptr)
        ::UnmapViewOfFile (record.view);

    if (record.handle != -1 && record.handle != 0)
        ::CloseHandle ((HANDLE) record.handle);

    record = {};
}

void removeOrphanedRecord (int)
{
    // The system frees a mapping when its last handle closes, also when a process dies.
}
}

#endif
