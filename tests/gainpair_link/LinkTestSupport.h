#pragma once

#include "gainpair/link/GainLinkRecord.h"
#include "gainpair/link/LinkPlatform.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        struct stat st {};
        const auto path = "/dev/shm" + LinkPlatform::systemRecordName (id);
        return ::lstat (path.toRawUTF8(), &st) == 0;
    }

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
}
