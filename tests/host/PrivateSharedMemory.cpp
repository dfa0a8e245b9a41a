#include "PrivateSharedMemory.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <sched.h>
 #include <sys/mount.h>
 #include <unistd.h>
#endif

namespace
{
    bool enterPrivateSharedMemory()
    {
       #if JUCE_LINUX
        // A mount namespace needs root here; the new /dev/shm must not propagate back to the
        // system's, so every mount is made private first.
        if (::geteuid() != 0 || ::unshare (CLONE_NEWNS) != 0)
            return false;

        return ::mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount ("kv_host_shm", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
       #else
        // The Windows programs run under the test build's own Wine prefix, whose server holds
        // the named objects of its session apart from any other.
        return true;
       #endif
    }

    // Before main, while the program has one thread: a thread that unshares moves into the new
    // namespace alone, and every thread started later (the plug-ins' own) follows it.
    const bool isPrivateNamespace = enterPrivateSharedMemory();
}

bool PrivateSharedMemory::isPrivate()
{
    return isPrivateNamespace;
}
