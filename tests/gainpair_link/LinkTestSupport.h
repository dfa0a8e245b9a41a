#pragma once

#include "gainpair/link/GainLinkRecord.h"
#include "gainpair/link/LinkPlatform.h"
#include "gainpair/link/LinkTestEnvironment.h"
#include "common/BuildPaths.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <fcntl.h>
 #include <signal.h>
 #include <sys/mman.h>
 #include <sys/stat.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace linktest
{
    using Bytes = std::array<std::uint8_t, GainLinkRecord::size>;

    /** A record's bytes as a test expects them, built field by field. */
    inline Bytes recordBytes (float gainDb, std::uint8_t bypassed, std::int64_t stampMs,
                              std::uint8_t valid, std::uint8_t masterLetter, float totalAppliedDb)
    {
        Bytes b {};
        std::memcpy (b.data() + 0, &gainDb, 4);
        b[4] = bypassed;
        std::memcpy (b.data() + 8, &stampMs, 8);
        b[16] = valid;
        b[17] = masterLetter;
        std::memcpy (b.data() + 20, &totalAppliedDb, 4);
        return b;
    }

    /** Direct access to a record, as another (possibly misbehaving) process would have it. */
    class RawRecord
    {
    public:
        explicit RawRecord (int id) { LinkPlatform::openExistingRecord (id, GainLinkRecord::size, mapping); }
        ~RawRecord() { LinkPlatform::closeRecord (mapping); }

        bool isOpen() const { return mapping.isOpen(); }
        GainLinkRecord* operator->() const { return static_cast<GainLinkRecord*> (mapping.view); }

        Bytes bytes() const
        {
            Bytes b {};
            std::memcpy (b.data(), mapping.view, b.size());
            return b;
        }

    private:
        LinkPlatform::SharedRecord mapping;
    };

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
   #endif
}
