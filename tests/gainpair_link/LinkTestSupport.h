#pragma once

#include "common/BuildPaths.h"
#include "common/LinkRecordAccess.h"
#include "common/LinkTestEnvironment.h"
#include "common/Wine.h"
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkPlatform.h"

#include <functional>
#include <gtest/gtest.h>

#if JUCE_WINDOWS
 #include <windows.h>
 #include <aclapi.h>
 #include <sddl.h>
#else
 #include <fcntl.h>
 #include <signal.h>
 #include <sys/file.h>
 #include <sys/inotify.h>
 #include <sys/mman.h>
 #include <sys/stat.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace linktest
{
    /** True when a shared-memory object of the record name of id exists at all. */
    inline bool recordObjectExists (int id)
    {
       #if JUCE_WINDOWS
        // A named object of any kind answers; only "not found" means there is none.
        if (auto h = ::OpenFileMappingA (FILE_MAP_READ, FALSE, LinkPlatform::systemRecordName (id).toRawUTF8()))
        {
            ::CloseHandle (h);
            return true;
        }

        return ::GetLastError() != ERROR_FILE_NOT_FOUND;
       #else
        struct stat st {};
        const auto path = "/dev/shm" + LinkPlatform::systemRecordName (id);
        return ::lstat (path.toRawUTF8(), &st) == 0;
       #endif
    }

    //==============================================================================
    // Privacy as each platform expresses it.

   #if JUCE_WINDOWS
    /** The SID of the user the test runs as, in its text form. */
    inline juce::String userSidText()
    {
        juce::String text;
        HANDLE token = nullptr;

        if (::OpenProcessToken (::GetCurrentProcess(), TOKEN_QUERY, &token))
        {
            BYTE buffer[256] {};
            DWORD size = sizeof (buffer);
            LPWSTR sidText = nullptr;

            if (::GetTokenInformation (token, TokenUser, buffer, size, &size)
                && ::ConvertSidToStringSidW (reinterpret_cast<TOKEN_USER*> (buffer)->User.Sid, &sidText))
            {
                text = juce::String (sidText);
                ::LocalFree (sidText);
            }

            ::CloseHandle (token);
        }

        return text;
    }

    /** The owner and access list in a security descriptor's text form ("O:<owner>D:<list>");
        frees the descriptor. */
    inline juce::String securityText (PSECURITY_DESCRIPTOR sd)
    {
        juce::String text;
        LPWSTR s = nullptr;

        if (sd != nullptr
            && ::ConvertSecurityDescriptorToStringSecurityDescriptorW (sd, SDDL_REVISION_1,
                   OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &s, nullptr))
        {
            text = juce::String (s);
            ::LocalFree (s);
        }

        if (sd != nullptr)
            ::LocalFree (sd);

        return text;
    }

    /** The owner and access list of a file or folder, in the descriptor's text form. */
    inline juce::String securityTextOf (const juce::File& f)
    {
        PSECURITY_DESCRIPTOR sd = nullptr;

        if (::GetNamedSecurityInfoW (f.getFullPathName().toWideCharPointer(), SE_FILE_OBJECT,
                                     OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                     nullptr, nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
            return {};

        return securityText (sd);
    }

    /** Replaces a file's or folder's owner and access list with those of an SDDL text. */
    inline bool setSecurityOf (const juce::File& f, const juce::String& sddl)
    {
        PSECURITY_DESCRIPTOR sd = nullptr;

        if (! ::ConvertStringSecurityDescriptorToSecurityDescriptorW (sddl.toWideCharPointer(), SDDL_REVISION_1, &sd, nullptr))
            return false;

        BOOL present = FALSE, defaulted = FALSE, ownerDefaulted = FALSE;
        PACL dacl = nullptr;
        PSID owner = nullptr;
        ::GetSecurityDescriptorDacl (sd, &present, &dacl, &defaulted);
        ::GetSecurityDescriptorOwner (sd, &owner, &ownerDefaulted);

        SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
        if (owner != nullptr)
            what |= OWNER_SECURITY_INFORMATION;

        const bool ok = ::SetNamedSecurityInfoW (const_cast<wchar_t*> (f.getFullPathName().toWideCharPointer()),
                                                 SE_FILE_OBJECT, what, owner, nullptr, dacl, nullptr) == ERROR_SUCCESS;
        ::LocalFree (sd);
        return ok;
    }
   #endif

    /** True when only the user the test runs as may use the file or folder: POSIX, owned by
        the user with no group or other permission bits; Windows, owned by the user with an
        access list that allows nobody else (but the operating system itself, LocalSystem). */
    inline bool isPrivateToUser (const juce::File& f)
    {
       #if JUCE_WINDOWS
        const auto me = userSidText();
        const auto text = securityTextOf (f);

        if (me.isEmpty() || ! text.startsWith ("O:" + me + "D:"))
            return false;

        // Every allowing entry names the user.
        for (auto entry : juce::StringArray::fromTokens (text.fromFirstOccurrenceOf ("D:", false, false), "()", ""))
            if (entry.startsWith ("A;") && ! entry.endsWith (";" + me) && ! entry.endsWith (";SY"))
                return false;

        return text.contains ("(A;");
       #else
        struct stat st {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &st) == 0 && st.st_uid == ::geteuid()
            && (st.st_mode & 077) == 0;
       #endif
    }

    /** Opens an own folder to everyone (POSIX: mode 0755; Windows: an entry allowing Everyone). */
    inline bool openToEveryone (const juce::File& dir)
    {
       #if JUCE_WINDOWS
        return setSecurityOf (dir, "O:" + userSidText() + "D:P(A;OICI;FA;;;" + userSidText() + ")(A;OICI;FA;;;WD)");
       #else
        return ::chmod (dir.getFullPathName().toRawUTF8(), 0755) == 0;
       #endif
    }

    /** Hands a folder to another user: POSIX, the owner "nobody" (needs root); Windows, the
        owner Local Service. False when the test cannot do it here. */
    inline bool giveToAnotherUser (const juce::File& dir)
    {
       #if JUCE_WINDOWS
        return setSecurityOf (dir, "O:LSD:P(A;OICI;FA;;;LS)(A;OICI;FA;;;WD)")
            && securityTextOf (dir).startsWith ("O:LS");
       #else
        return ::geteuid() == 0 && ::chown (dir.getFullPathName().toRawUTF8(), 65534, 65534) == 0;
       #endif
    }

    /** A symbolic link at link pointing to target (false when the system refuses one). */
    inline bool makeSymbolicLink (const juce::File& target, const juce::File& link)
    {
        return target.createSymbolicLink (link, false) && link.isSymbolicLink();
    }

    /** Something under a record's name that keeps the link from having the record until it is
        removed: another user's object (POSIX: owned by "nobody", which needs root; Windows: a
        section that anyone may open), or an object whose creator holds it and never sized it,
        as a creator stuck half-way leaves it (POSIX only: a Windows section is sized as it is
        made). isMade() is false where the test cannot plant it. */
    class RecordNameBlocker
    {
    public:
        enum class Kind { anotherUser, stuckCreator };

        RecordNameBlocker (const juce::String& systemName, Kind kind) : name (systemName)
        {
           #if JUCE_WINDOWS
            if (kind != Kind::anotherUser)
                return;

            SECURITY_DESCRIPTOR sd {};
            ::InitializeSecurityDescriptor (&sd, SECURITY_DESCRIPTOR_REVISION);
            ::SetSecurityDescriptorDacl (&sd, TRUE, nullptr, FALSE);   // no list: everyone may
            SECURITY_ATTRIBUTES sa { sizeof (sa), &sd, FALSE };
            handle = ::CreateFileMappingA (INVALID_HANDLE_VALUE, &sa, PAGE_READWRITE, 0, 72, name.toRawUTF8());
            made = handle != nullptr && ::GetLastError() != ERROR_ALREADY_EXISTS;
           #else
            if (kind == Kind::anotherUser)
            {
                const int fd = ::geteuid() == 0 ? ::shm_open (name.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600) : -1;
                made = fd >= 0 && ::ftruncate (fd, 72) == 0 && ::fchown (fd, 65534, 65534) == 0;
                if (fd >= 0)
                    ::close (fd);
            }
            else
            {
                held = ::shm_open (name.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600);
                made = held >= 0 && ::flock (held, LOCK_SH) == 0;
            }
           #endif
        }

        ~RecordNameBlocker() { remove(); }

        bool isMade() const { return made; }

        /** The name usable again: another user's object goes; a stuck creator lets go of its
            object, which is then a leftover. */
        void remove()
        {
           #if JUCE_WINDOWS
            if (handle != nullptr)
                ::CloseHandle (handle);
            handle = nullptr;
           #else
            if (held >= 0)
                ::close (held);
            else if (made)
                ::shm_unlink (name.toRawUTF8());
            held = -1;
           #endif
            made = false;
        }

    private:
        juce::String name;
        bool made = false;
       #if JUCE_WINDOWS
        HANDLE handle = nullptr;
       #else
        int held = -1;
       #endif

        RecordNameBlocker (const RecordNameBlocker&) = delete;
        RecordNameBlocker& operator= (const RecordNameBlocker&) = delete;
    };

    /** Watches a record's object for opens (POSIX: inotify on its /dev/shm entry). Windows lets
        nobody watch a section: counts() is false there and no open is ever seen. */
    class RecordOpenCounter
    {
    public:
        explicit RecordOpenCounter (const juce::String& systemName)
        {
           #if ! JUCE_WINDOWS
            watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
            if (watch >= 0 && ::inotify_add_watch (watch, ("/dev/shm" + systemName).toRawUTF8(), IN_OPEN) < 0)
            {
                ::close (watch);
                watch = -1;
            }
           #else
            juce::ignoreUnused (systemName);
           #endif
        }

        ~RecordOpenCounter()
        {
           #if ! JUCE_WINDOWS
            if (watch >= 0)
                ::close (watch);
           #endif
        }

        bool counts() const { return watch >= 0; }

        /** Whether the object was opened since the last look. Identical events that have not
            been read yet are merged: look after each step. */
        bool openedSinceLastLook()
        {
            bool any = false;
           #if ! JUCE_WINDOWS
            alignas (inotify_event) char events[4096];
            while (watch >= 0 && ::read (watch, events, sizeof (events)) > 0)
                any = true;
           #endif
            return any;
        }

    private:
        int watch = -1;

        RecordOpenCounter (const RecordOpenCounter&) = delete;
        RecordOpenCounter& operator= (const RecordOpenCounter&) = delete;
    };

    /** Expects that nothing of the link can use Link ID id: no record is created or opened,
        and publishing and reading through the failed channels do nothing. */
    inline void expectLinkIdUnusable (int id)
    {
        GainLinkChannel lumora, tessik;
        EXPECT_FALSE (lumora.create (id, 1.0f, false));
        EXPECT_FALSE (lumora.isMapped());
        EXPECT_FALSE (tessik.open (id));
        lumora.publish (1.0f, false);
        float gain = 0.0f;
        bool bypassed = false;
        EXPECT_FALSE (tessik.readFresh (gain, bypassed));
    }

    //==============================================================================
    /** The link's other process (the program gainpair_link_child) under the test's link
        environment: it plays a scenario of its own, reports, and then waits until the test lets
        it end (finish) or kills it, as a crashing host would end. */
    class LinkChild
    {
    public:
        /** clockMs: the child's fixed clock reading; 0 = the system clock. */
        LinkChild (const ScopedLinkTestEnvironment& env, const char* scenario, juce::int64 clockMs = 0)
            : root (env.root())
        {
            started = process.start (juce::StringArray { buildPath (KV_LINK_CHILD).getFullPathName(),
                                                         root.getFullPathName(), env.prefix(),
                                                         juce::String (clockMs), scenario },
                                     juce::ChildProcess::wantStdOut);
        }

        ~LinkChild() { kill(); }

        /** Waits for the child's report: the failures of its scenario, or -1 when it ended
            without one. */
        int waitUntilReady()
        {
            juce::String line;
            char c = 0;

            while (started && process.readProcessOutput (&c, 1) == 1)
            {
                if (c != '\n')
                {
                    line += juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
                    continue;
                }

                if (line.startsWith ("ready "))
                    return line.fromFirstOccurrenceOf (" ", false, false).trim().getIntValue();

                line.clear();
            }

            return -1;
        }

        /** Lets the child end by itself and returns its exit code (-1 when it does not end). */
        int finish()
        {
            root.getChildFile ("done").create();

            if (! started || ! process.waitForProcessToFinish (20000))
                return -1;

            started = false;
            return (int) process.getExitCode();
        }

        void kill()
        {
            if (! started)
                return;

            process.kill();
            process.waitForProcessToFinish (20000);
            started = false;
        }

    private:
        juce::File root;
        juce::ChildProcess process;
        bool started = false;
    };

   #if ! JUCE_WINDOWS
    /** Runs body in a forked child and returns its exit code (or 128 + signal). The child ends
        with _exit, so nothing of the parent is torn down twice. */
    inline int runInChild (const std::function<int()>& body)
    {
        const pid_t pid = ::fork();

        if (pid == 0)
            ::_exit (body());

        if (pid < 0)
            return -1;

        int status = 0;
        ::waitpid (pid, &status, 0);
        return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    }

    /** A one-byte-at-a-time signal between parent and child. */
    class Pipe
    {
    public:
        Pipe() { if (::pipe (fds) != 0) fds[0] = fds[1] = -1; }
        ~Pipe() { closeRead(); closeWrite(); }

        void send (char c) const { [[maybe_unused]] auto n = ::write (fds[1], &c, 1); }

        char receive() const
        {
            char c = 0;
            return ::read (fds[0], &c, 1) == 1 ? c : 0;
        }

        void closeRead() { if (fds[0] >= 0) ::close (fds[0]); fds[0] = -1; }
        void closeWrite() { if (fds[1] >= 0) ::close (fds[1]); fds[1] = -1; }

    private:
        int fds[2] { -1, -1 };
    };
   #endif
}
