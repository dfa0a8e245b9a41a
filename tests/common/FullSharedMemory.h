#pragma once

// A shared-memory filesystem with no room left, for tests that must see what happens then.
// Only a process of its own may use it (a forked child or a death-test child): it moves the
// calling process into a private mount namespace for good, so nothing outside it sees the
// change and nothing is left mounted when it ends.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fullshm
{
    inline constexpr const char* fillerName = "/kvtest_filler";

    // Mounts a one-page tmpfs over /dev/shm and fills it. Returns an empty string on success,
    // else why it could not be done here (no permission to make a mount namespace, say).
    inline std::string mountFullSharedMemory()
    {
        const auto failure = [] (const char* step) { return std::string (step) + ": " + std::strerror (errno); };

        if (::unshare (CLONE_NEWNS) != 0)
            return failure ("unshare (CLONE_NEWNS)");

        if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failure ("making the mounts private");

        if (::mount ("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=1777") != 0)
            return failure ("mounting a tmpfs over /dev/shm");

        const int fd = ::shm_open (fillerName, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return failure ("creating the filler");

        char page[4096] {};
        while (::write (fd, page, sizeof (page)) > 0) {}
        ::close (fd);

        // Now not one more page can be had.
        const int probe = ::shm_open ("/kvtest_probe", O_RDWR | O_CREAT | O_EXCL, 0600);
        const bool full = probe >= 0 && ::posix_fallocate (probe, 0, 1) != 0;
        if (probe >= 0)
        {
            ::close (probe);
            ::shm_unlink ("/kvtest_probe");
        }

        return full ? std::string() : std::string ("the tiny /dev/shm still has room");
    }

    // Gives the filler's page back.
    inline void makeRoom() { ::shm_unlink (fillerName); }
}
