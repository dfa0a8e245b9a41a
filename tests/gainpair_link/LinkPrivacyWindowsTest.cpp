// The Windows form's privacy: the record and the link's folders grant the user alone, and
// objects that another program or user planted under a record's name are refused without a
// crash and left as they are. (The POSIX form's counterparts are in LinkProcessTest.cpp.)
#include "LinkTestSupport.h"

#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkLockFiles.h"
#include "common/LinkTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace linktest;

namespace
{
    // The owner and access list of a named section, in the descriptor's text form.
    juce::String sectionSecurityText (const juce::String& name)
    {
        juce::String text;

        if (HANDLE h = ::OpenFileMappingA (READ_CONTROL, FALSE, name.toRawUTF8()))
        {
            PSECURITY_DESCRIPTOR sd = nullptr;

            if (::GetSecurityInfo (h, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, nullptr, nullptr, &sd) == ERROR_SUCCESS)
                text = securityText (sd);

            ::CloseHandle (h);
        }

        return text;
    }

    // A section planted under a name: its security (SDDL; empty = no access list at all), size
    // and attributes, holding a marker in its first byte when it can be written.
    struct PlantedSection
    {
        PlantedSection (const juce::String& name, const juce::String& sddl, DWORD size, DWORD attributes)
        {
            PSECURITY_DESCRIPTOR sd = nullptr;
            SECURITY_DESCRIPTOR open {};
            SECURITY_ATTRIBUTES sa { sizeof (sa), nullptr, FALSE };

            if (sddl.isEmpty())
            {
                ::InitializeSecurityDescriptor (&open, SECURITY_DESCRIPTOR_REVISION);
                ::SetSecurityDescriptorDacl (&open, TRUE, nullptr, FALSE);
                sa.lpSecurityDescriptor = &open;
            }
            else if (::ConvertStringSecurityDescriptorToSecurityDescriptorW (sddl.toWideCharPointer(), SDDL_REVISION_1, &sd, nullptr))
            {
                sa.lpSecurityDescriptor = sd;
            }

            handle = ::CreateFileMappingA (INVALID_HANDLE_VALUE, &sa, PAGE_READWRITE | attributes, 0, size, name.toRawUTF8());

            if (sd != nullptr)
                ::LocalFree (sd);

            if (handle != nullptr && (attributes & SEC_RESERVE) == 0)
                if (auto* view = static_cast<volatile char*> (::MapViewOfFile (handle, FILE_MAP_ALL_ACCESS, 0, 0, 0)))
                {
                    view[0] = 'M';
                    ::UnmapViewOfFile (const_cast<char*> (view));
                    marked = true;
                }
        }

        ~PlantedSection()
        {
            if (handle != nullptr)
                ::CloseHandle (handle);
        }

        bool markerIntact() const
        {
            bool intact = false;

            if (auto* view = static_cast<const char*> (::MapViewOfFile (handle, FILE_MAP_READ, 0, 0, 0)))
            {
                intact = view[0] == 'M';
                ::UnmapViewOfFile (view);
            }

            return intact;
        }

        HANDLE handle = nullptr;
        bool marked = false;
    };
}

TEST (GainLinkPrivacyWindows, RecordFoldersAndLockFilesGrantTheUserAlone)
{
    ScopedLinkTestEnvironment env;
    GainLinkChannel lumora;
    ASSERT_TRUE (lumora.create (25, 1.0f, false));
    ASSERT_EQ (LumoraLockFiles::findLinkId ("owner"), 1);

    const auto me = userSidText();
    ASSERT_TRUE (me.isNotEmpty());

    const auto record = sectionSecurityText (LinkPlatform::systemRecordName (25));
    // Owned by the user, the list protected from inheritance, one entry: the user's.
    const auto list = record.fromFirstOccurrenceOf ("D:P", false, false);
    EXPECT_TRUE (record.startsWith ("O:" + me + "D:P")) << record;
    EXPECT_TRUE (list.startsWith ("(A;") && list.endsWith (";" + me + ")")) << record;
    EXPECT_EQ (list.indexOf ("("), list.lastIndexOf ("(")) << record;

    EXPECT_TRUE (isPrivateToUser (LinkLockFiles::linkRoot())) << securityTextOf (LinkLockFiles::linkRoot());
    EXPECT_TRUE (isPrivateToUser (LinkLockFiles::linkFolder (1))) << securityTextOf (LinkLockFiles::linkFolder (1));
    const auto lockFile = LinkLockFiles::lockFileFor (1, LinkLockFiles::Kind::lumora, "owner");
    ASSERT_TRUE (lockFile.existsAsFile());

    // Wine gives new files the Unix umask's mode instead of the folder's access list.
    if (! runningUnderWine())
        EXPECT_TRUE (isPrivateToUser (lockFile)) << securityTextOf (lockFile);
}

TEST (GainLinkPrivacyWindows, PlantedObjectsAreRefusedWithoutCrash)
{
    const auto me = userSidText();
    ASSERT_TRUE (me.isNotEmpty());
    const auto own = "O:" + me + "D:P(A;;GA;;;" + me + ")";

    struct Case
    {
        const char* name;
        juce::String sddl;     // empty: no access list, anyone may open it
        DWORD size;
        DWORD attributes;
        bool wineShows;        // Wine reports a section's size in whole pages
    };

    const Case cases[] = {
        { "short, own, private",         own,                                   8,  0,           false },
        { "open to everyone",            {},                                    72, 0,           true },
        { "granting everyone too",       own + "(A;;GA;;;WD)",                  72, 0,           true },
        { "reserved, never committed",   own,                                   72, SEC_RESERVE, true },
        { "another owner",               "O:LSD:P(A;;GA;;;" + me + ")",         72, 0,           true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        if (! c.wineShows && runningUnderWine())
            continue;

        ScopedLinkTestEnvironment env;
        const auto name = LinkPlatform::systemRecordName (30);
        PlantedSection planted (name, c.sddl, c.size, c.attributes);
        ASSERT_NE (planted.handle, nullptr);

        expectLinkIdUnusable (30);

        // Left as planted.
        if (planted.marked)
            EXPECT_TRUE (planted.markerIntact());
    }

    // Another kind of object under the name: nothing can be created or opened.
    ScopedLinkTestEnvironment env;
    HANDLE event = ::CreateEventA (nullptr, TRUE, FALSE, LinkPlatform::systemRecordName (31).toRawUTF8());
    ASSERT_NE (event, nullptr);
    expectLinkIdUnusable (31);
    ::CloseHandle (event);
}
