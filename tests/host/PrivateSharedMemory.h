#pragma once

// The pair's bundles meet every instance of the same user through shared memory (the link
// record of each Link ID), the user's own DAW included. Linking this file into a host test
// program gives the program, and every process it starts, a shared-memory namespace of its own
// where the platform allows it: on Linux, when running as root (as CI does), a mount namespace
// with a fresh /dev/shm, entered before main, while the process has a single thread.
namespace PrivateSharedMemory
{
    // True when no instance outside this program and its children can meet the bundles it
    // loads. Otherwise the link folder of each test steers the bundles to a Link ID that no
    // record of the user holds (ScopedPrivateLinkFolder).
    bool isPrivate();
}
