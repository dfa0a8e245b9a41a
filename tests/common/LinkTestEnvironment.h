#pragma once

#include "gainpair/link/LinkPlatform.h"

/*  Redirects the gain link for a test: a fresh private root folder instead of the user's
    application-data folder, a record-name prefix unique to this process and object, and
    optionally a manual clock. Everything is restored, the folder deleted and records left
    under the prefix removed when the object goes away. Only one may exist at a time.

    Tests that use it must still hold the "gainlink" resource lock, since they share the
    process-wide hooks with nothing else but may share /dev/shm and timing with other tests. */
class ScopedLinkTestEnvironment
{
public:
    ScopedLinkTestEnvironment();
    ~ScopedLinkTestEnvironment();

    /** The application-data folder the link now uses (the GainLink folder goes inside). */
    juce::File root() const { return rootFolder; }

    /** The record-name prefix now in use. */
    juce::String prefix() const { return recordPrefix; }

    /** Switches to a manual clock reading ms (any thread may read it). */
    void useManualClock (juce::int64 ms);

    /** Sets or advances the manual clock. */
    void setNow (juce::int64 ms);
    void advance (juce::int64 ms);

    /** Back to the system clock. */
    void useSystemClock();

    /** The injected listing order (empty function: the system's). */
    void setListingOrder (LinkPlatform::ListingOrder order);

    /** Makes the application-data folder unknown (File()). */
    void makeRootUnknown();

private:
    juce::File rootFolder;
    juce::String recordPrefix;

    ScopedLinkTestEnvironment (const ScopedLinkTestEnvironment&) = delete;
    ScopedLinkTestEnvironment& operator= (const ScopedLinkTestEnvironment&) = delete;
};
