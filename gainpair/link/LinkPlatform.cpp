/*
 * Shared half of the platform layer: it forwards to the per-system detail functions unless a
 * process-wide test hook replaces them. The clock hook is an atomic function pointer so that
 * nowMs() takes no lock; the root folder, record-name prefix and listing order live together under
 * one mutex in a lazily built static.
 */
#include "gainpair/link/LinkPlatform.h"
#include "gainpair/link/LinkPlatformInternal.h"

#include <atomic>
#include <mutex>

namespace LinkPlatform
{
namespace
{
    // Stored with release and loaded with acquire, so any caller, audio threads included, sees an
    // installed clock without locking.
    std::atomic<ClockFunction> injectedClock { nullptr };

    struct Hooks
    {
        std::mutex lock;
        bool rootOverridden = false;
        juce::File root;
        juce::String prefix;
        ListingOrder order;
    };

    Hooks& hooks()
    {
        static Hooks h;
        return h;
    }
}

juce::int64 nowMs() noexcept
{
    if (auto clock = injectedClock.load (std::memory_order_acquire))
        return clock();

    return detail::systemNowMs();
}

void setClock (ClockFunction clock) noexcept
{
    injectedClock.store (clock, std::memory_order_release);
}

juce::File appDataFolder()
{
    {
        auto& h = hooks();
        const std::lock_guard<std::mutex> guard (h.lock);

        // An override with File() still wins, making the folder unknown.
        if (h.rootOverridden)
            return h.root;
    }

    return detail::systemAppDataFolder();
}

void overrideRootFolder (const juce::File& root)
{
    auto& h = hooks();
    const std::lock_guard<std::mutex> guard (h.lock);
    h.rootOverridden = true;
    h.root = root;
}

void clearRootFolderOverride()
{
    auto& h = hooks();
    const std::lock_guard<std::mutex> guard (h.lock);
    h.rootOverridden = false;
    h.root = juce::File();
}

void setListingOrder (ListingOrder order)
{
    auto& h = hooks();
    const std::lock_guard<std::mutex> guard (h.lock);
    h.order = std::move (order);
}

juce::Array<juce::File> listFiles (const juce::File& dir, const juce::String& pattern)
{
    auto files = detail::systemListFiles (dir, pattern);

    // The hook is copied under the lock and called after it is released, so it never runs while
    // the mutex is held.
    ListingOrder order;
    {
        auto& h = hooks();
        const std::lock_guard<std::mutex> guard (h.lock);
        order = h.order;
    }

    if (order)
        order (files);

    return files;
}

juce::String recordNamePrefix()
{
    auto& h = hooks();
    const std::lock_guard<std::mutex> guard (h.lock);
    // An empty stored prefix means the default.
    return h.prefix.isEmpty() ? juce::String (defaultRecordNamePrefix) : h.prefix;
}

void setRecordNamePrefix (const juce::String& prefix)
{
    auto& h = hooks();
    const std::lock_guard<std::mutex> guard (h.lock);
    h.prefix = prefix;
}
}
