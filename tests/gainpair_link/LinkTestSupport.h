#pragma once

#include "common/LinkRecordAccess.h"
#include "gainpair/link/LinkPlatform.h"

#include <functional>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linktest
{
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
