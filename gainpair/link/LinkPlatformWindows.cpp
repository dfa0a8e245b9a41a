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
#include <aclapi.h>
#include <shlobj.h>
#include <sys/timeb.h>

#include <vector>

// Windows form of the link's platform layer. The record lives in the session's own namespace
// (no "Global\" prefix), so processes of other logons never see it, and the system frees it
// when the last handle and view are gone. As in the POSIX form, the record and the link's
// folders are private to the user: they are created with an access list that grants this
// user alone, and an existing record is used only when it is this user's, grants nobody else
// and is a committed, page-file-backed section of at least the record's size (a process of
// another user in the same session, or any other program, may have made one under the name).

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

    //==============================================================================
    // Access rules

    // The SID of the user this process runs as (empty when it cannot be read).
    const std::vector<BYTE>& userSid()
    {
        static const std::vector<BYTE> sid = []
        {
            std::vector<BYTE> result;
            HANDLE token = nullptr;

            if (! ::OpenProcessToken (::GetCurrentProcess(), TOKEN_QUERY, &token))
                return result;

            DWORD size = 0;
            ::GetTokenInformation (token, TokenUser, nullptr, 0, &size);
            std::vector<BYTE> buffer (size);

            if (size > 0 && ::GetTokenInformation (token, TokenUser, buffer.data(), size, &size))
            {
                auto* user = reinterpret_cast<TOKEN_USER*> (buffer.data());
                const auto* first = static_cast<const BYTE*> (user->User.Sid);
                result.assign (first, first + ::GetLengthSid (user->User.Sid));
            }

            ::CloseHandle (token);
            return result;
        }();

        return sid;
    }

    bool isUser (PSID sid)
    {
        const auto& me = userSid();
        return sid != nullptr && ! me.empty() && ::IsValidSid (sid)
            && ::EqualSid (sid, const_cast<BYTE*> (me.data()));
    }

    // A security descriptor that makes this user the owner and grants this user alone (not
    // inherited from the parent, and handed on to what is created inside a folder).
    struct PrivateSecurity
    {
        PrivateSecurity (DWORD access, BYTE inheritance)
        {
            auto& me = userSid();

            if (me.empty())
                return;

            auto* sid = const_cast<BYTE*> (me.data());
            acl.resize (sizeof (ACL) + sizeof (ACCESS_ALLOWED_ACE) + me.size());
            auto* list = reinterpret_cast<PACL> (acl.data());

            ok = ::InitializeAcl (list, (DWORD) acl.size(), ACL_REVISION)
              && ::AddAccessAllowedAceEx (list, ACL_REVISION, inheritance, access, sid)
              && ::InitializeSecurityDescriptor (&descriptor, SECURITY_DESCRIPTOR_REVISION)
              && ::SetSecurityDescriptorOwner (&descriptor, sid, FALSE)
              && ::SetSecurityDescriptorDacl (&descriptor, TRUE, list, FALSE)
              && ::SetSecurityDescriptorControl (&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);

            attributes.nLength = sizeof (attributes);
            attributes.lpSecurityDescriptor = &descriptor;
            attributes.bInheritHandle = FALSE;
        }

        // The descriptor points into this object: it is made in place and never copied.
        PrivateSecurity (const PrivateSecurity&) = delete;
        PrivateSecurity& operator= (const PrivateSecurity&) = delete;

        PSECURITY_ATTRIBUTES get() { return ok ? &attributes : nullptr; }
        PACL dacl() { return ok ? reinterpret_cast<PACL> (acl.data()) : nullptr; }

        bool ok = false;
        std::vector<BYTE> acl;
        SECURITY_DESCRIPTOR descriptor {};
        SECURITY_ATTRIBUTES attributes {};
    };

    PrivateSecurity privateRecordSecurity() { return { SECTION_ALL_ACCESS, 0 }; }
    PrivateSecurity privateFolderSecurity() { return { FILE_ALL_ACCESS, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE }; }

    // The operating system itself (LocalSystem) reaches everything anyway, as root does on POSIX;
    // an entry for it does not make an object less private.
    bool isSystem (PSID sid)
    {
        SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
        PSID system = nullptr;

        if (! ::AllocateAndInitializeSid (&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system))
            return false;

        const bool same = ::EqualSid (sid, system) != FALSE;
        ::FreeSid (system);
        return same;
    }

    // True when the owner is this user and the access list allows nobody else anything (a
    // missing list would allow everyone everything).
    bool isPrivateToUser (PSID owner, PACL dacl)
    {
        if (! isUser (owner) || dacl == nullptr)
            return false;

        for (DWORD i = 0; i < dacl->AceCount; ++i)
        {
            void* ace = nullptr;

            if (! ::GetAce (dacl, i, &ace))
                return false;

            const auto type = static_cast<ACE_HEADER*> (ace)->AceType;

            if (type == ACCESS_DENIED_ACE_TYPE)
                continue;

            if (type != ACCESS_ALLOWED_ACE_TYPE)
                return false;

            const auto sid = reinterpret_cast<PSID> (&static_cast<ACCESS_ALLOWED_ACE*> (ace)->SidStart);

            if (! isUser (sid) && ! isSystem (sid))
                return false;
        }

        return true;
    }

    bool kernelObjectIsPrivate (HANDLE object)
    {
        PSID owner = nullptr;
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;

        if (::GetSecurityInfo (object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                               &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
            return false;

        const bool result = isPrivateToUser (owner, dacl);
        ::LocalFree (descriptor);
        return result;
    }

    //==============================================================================
    // Folders held for a write

    // A folder opened without following a reparse point and without letting anyone rename or
    // delete it while the handle is open. Windows refuses to rename a folder while anything
    // below it is open that way, so holding every folder from the link's root down to the
    // lock file's own keeps the path of a write from being swapped for someone else's folder
    // between the check and the write.
    class HeldFolder
    {
    public:
        explicit HeldFolder (const juce::File& dir)
            : handle (::CreateFileW (dir.getFullPathName().toWideCharPointer(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr))
        {
            BY_HANDLE_FILE_INFORMATION info {};
            PSID owner = nullptr;
            PSECURITY_DESCRIPTOR descriptor = nullptr;

            held = handle != INVALID_HANDLE_VALUE
                && ::GetFileInformationByHandle (handle, &info)
                && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                && ! isReparsePoint (info.dwFileAttributes)
                && ::GetSecurityInfo (handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                      &owner, nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS
                && isUser (owner);

            if (descriptor != nullptr)
                ::LocalFree (descriptor);
        }

        ~HeldFolder()
        {
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle (handle);
        }

        HeldFolder (const HeldFolder&) = delete;
        HeldFolder& operator= (const HeldFolder&) = delete;

        bool isHeld() const noexcept { return held; }

    private:
        HANDLE handle;
        bool held = false;
    };

    // Holds the folder of a file and every folder above it below the application-data folder
    // (only the file's own when it lies elsewhere), from the top down. False when any is not a
    // real folder of this user's.
    bool holdFoldersOf (const juce::File& file, juce::OwnedArray<HeldFolder>& held)
    {
        const auto top = LinkPlatform::appDataFolder();
        juce::Array<juce::File> chain;

        for (auto dir = file.getParentDirectory(); ; dir = dir.getParentDirectory())
        {
            chain.insert (0, dir);

            if (top == juce::File() || ! dir.isAChildOf (top) || dir.getParentDirectory() == top)
                break;
        }

        for (const auto& dir : chain)
            if (! held.add (new HeldFolder (dir))->isHeld())
                return false;

        return true;
    }

    //==============================================================================
    // Sections

    // ntdll's section query (SectionBasicInformation): the one way to read a section's exact
    // size and kind. Looked up at run time; it is not in the import libraries.
    struct SectionBasicInformation
    {
        PVOID baseAddress;
        ULONG attributes;
        LARGE_INTEGER maximumSize;
    };

    using NtQuerySectionFunction = LONG (NTAPI*) (HANDLE, int, PVOID, SIZE_T, PSIZE_T);

    constexpr ULONG sectionFile = 0x800000, sectionImage = 0x1000000, sectionReserve = 0x4000000;

    // True when the mapping is a committed, page-file-backed section of at least size bytes and
    // its view is committed, readable and writable over the whole record, so that no access by
    // the audio thread can fault.
    bool sectionFits (HANDLE mapping, const void* view, std::size_t size)
    {
        if (auto* ntdll = ::GetModuleHandleW (L"ntdll.dll"))
        {
            if (auto query = reinterpret_cast<NtQuerySectionFunction> (
                    reinterpret_cast<void*> (::GetProcAddress (ntdll, "NtQuerySection"))))
            {
                SectionBasicInformation info {};

                if (query (mapping, 0, &info, sizeof (info), nullptr) != 0
                    || info.maximumSize.QuadPart < (LONGLONG) size
                    || (info.attributes & (sectionFile | sectionImage | sectionReserve)) != 0)
                    return false;
            }
        }

        MEMORY_BASIC_INFORMATION region {};

        return ::VirtualQuery (view, &region, sizeof (region)) == sizeof (region)
            && region.State == MEM_COMMIT
            && region.RegionSize >= size
            && (region.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) != 0;
    }

    // Maps the whole record and keeps the handle, or closes it and returns false when the
    // object is not one the link may use.
    bool mapChecked (HANDLE h, std::size_t size, const juce::String& name, LinkPlatform::SharedRecord& out)
    {
        if (! kernelObjectIsPrivate (h))
        {
            ::CloseHandle (h);
            return false;
        }

        void* view = ::MapViewOfFile (h, FILE_MAP_ALL_ACCESS, 0, 0, size);

        if (view == nullptr || ! sectionFits (h, view, size))
        {
            if (view != nullptr)
                ::UnmapViewOfFile (view);

            ::CloseHandle (h);
            return false;
        }

        out.view = view;
        out.size = size;
        out.handle = (std::intptr_t) h;
        out.systemName = name;
        return true;
    }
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

bool ensurePrivateDirectory (const juce::File& dir, bool requirePrivate)
{
    if (dir == juce::File())
        return false;

    const auto path = dir.getFullPathName();

    if (attributesOf (dir) == INVALID_FILE_ATTRIBUTES)
    {
        const auto parent = dir.getParentDirectory();

        if (parent != dir && attributesOf (parent) == INVALID_FILE_ATTRIBUTES && ! parent.createDirectory())
            return false;

        auto security = privateFolderSecurity();

        if (! ::CreateDirectoryW (path.toWideCharPointer(), security.get()) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }

    if (! isDirectoryNoFollow (dir))
        return false;

    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;

    if (::GetNamedSecurityInfoW (path.toWideCharPointer(), SE_FILE_OBJECT,
                                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                 &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;

    const bool mine = isUser (owner);
    const bool alreadyPrivate = mine && isPrivateToUser (owner, dacl);
    ::LocalFree (descriptor);

    // Someone else's folder is never used; an own folder that others may enter is narrowed
    // to this user alone.
    if (! mine)
        return false;

    if (! requirePrivate || alreadyPrivate)
        return true;

    auto security = privateFolderSecurity();

    return security.ok
        && ::SetNamedSecurityInfoW (const_cast<wchar_t*> (path.toWideCharPointer()), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, security.dacl(), nullptr) == ERROR_SUCCESS;
}

juce::int64 lastWriteMs (const juce::File& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};

    if (file == juce::File()
        || ! ::GetFileAttributesExW (file.getFullPathName().toWideCharPointer(), GetFileExInfoStandard, &data))
        return 0;

    // Signed, so that a time before 1970 is far in the past (stale) rather than wrapping round
    // into the far future, where it would count as live for ever.
    const auto ft = ((juce::uint64) data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    return ((juce::int64) ft - (juce::int64) fileTimeEpochOffset) / 10000;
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

    // The folders stay held, so the path below cannot change, until the write is done.
    juce::OwnedArray<HeldFolder> held;

    if (! holdFoldersOf (file, held))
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

    juce::HeapBlock<char> buffer ((size_t) maxBytes);
    const auto n = in.read (buffer.get(), maxBytes);

    // Decoded as File::loadFileAsString decodes (a byte-order mark chooses UTF-16).
    return n > 0 ? juce::String::createStringFromData (buffer.get(), n) : juce::String();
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
    auto security = privateRecordSecurity();

    if (! security.ok)
        return AttachResult::failed;

    HANDLE h = ::CreateFileMappingA (INVALID_HANDLE_VALUE, security.get(), PAGE_READWRITE, 0, (DWORD) size,
                                     name.toRawUTF8());
    const DWORD lastError = ::GetLastError();

    if (h == nullptr || ! mapChecked (h, size, name, out))
        return AttachResult::failed;

    return lastError == ERROR_ALREADY_EXISTS ? AttachResult::openedExisting : AttachResult::createdNew;
}

bool openExistingRecord (int linkId, std::size_t size, SharedRecord& out)
{
    out = {};
    const auto name = systemRecordName (linkId);

    HANDLE h = ::OpenFileMappingA (FILE_MAP_ALL_ACCESS, FALSE, name.toRawUTF8());

    return h != nullptr && mapChecked (h, size, name, out);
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
