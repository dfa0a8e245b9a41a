/*
 * Points the gain link's process-wide hooks at a temporary folder and a record-name prefix unique
 * to each object, and restores them on destruction. The manual clock is a file-level atomic read
 * through a plain function, so every clock call reads that one value.
 */
#include "common/LinkTestEnvironment.h"

#include <atomic>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace
{
    std::atomic<juce::int64> manualNow { 0 };

    juce::int64 readManualClock() noexcept { return manualNow.load (std::memory_order_relaxed); }

    std::atomic<int> environmentCounter { 0 };
}

ScopedLinkTestEnvironment::ScopedLinkTestEnvironment()
{
    // Time, a random number and a process-wide counter together. The counter keeps two objects
    // made in the same millisecond from sharing a tag.
    const auto tag = juce::String (juce::Time::currentTimeMillis()) + "_"
                     + juce::String (juce::Random::getSystemRandom().nextInt (1000000)) + "_"
                     + juce::String (++environmentCounter);

    rootFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("kv_gainlink_test_" + tag);
    rootFolder.createDirectory();

   #if JUCE_WINDOWS
    recordPrefix = "kvtest_" + tag + "_GainLink_ID_";
   #else
    // Outside Windows the process id joins the prefix, so records of parallel test processes
    // cannot collide.
    recordPrefix = "kvtest_" + juce::String ((int) ::getpid()) + "_" + tag + "_GainLink_ID_";
   #endif

    LinkPlatform::overrideRootFolder (rootFolder);
    LinkPlatform::setRecordNamePrefix (recordPrefix);
    LinkPlatform::setListingOrder ({});
}

ScopedLinkTestEnvironment::~ScopedLinkTestEnvironment()
{
    // Only IDs 1 to 50 are swept, so a record left under a higher ID survives the test.
    for (int id = 1; id <= 50; ++id)
        LinkPlatform::removeOrphanedRecord (id);

    LinkPlatform::setClock (nullptr);
    LinkPlatform::setListingOrder ({});
    LinkPlatform::setRecordNamePrefix ({});
    LinkPlatform::clearRootFolderOverride();
    rootFolder.deleteRecursively();
}

void ScopedLinkTestEnvironment::useManualClock (juce::int64 ms)
{
    manualNow.store (ms);
    // The value is stored before the hook is installed, so the first read already sees ms.
    LinkPlatform::setClock (&readManualClock);
}

void ScopedLinkTestEnvironment::setNow (juce::int64 ms) { manualNow.store (ms); }

void ScopedLinkTestEnvironment::advance (juce::int64 ms) { manualNow.fetch_add (ms); }

void ScopedLinkTestEnvironment::useSystemClock() { LinkPlatform::setClock (nullptr); }

void ScopedLinkTestEnvironment::setListingOrder (LinkPlatform::ListingOrder order)
{
    LinkPlatform::setListingOrder (std::move (order));
}

void ScopedLinkTestEnvironment::makeRootUnknown()
{
    // An empty File stands for an application-data folder that cannot be found.
    LinkPlatform::overrideRootFolder (juce::File());
}
