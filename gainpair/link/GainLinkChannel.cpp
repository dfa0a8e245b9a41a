/*
 * Maps a shared record for a Link ID through LinkPlatform and guards its pointer, so any thread
 * can use the record while the message thread switches or closes it. attach does the mapping and,
 * for a writer, initialises or refreshes the record before it stores view last. Each any-thread
 * call holds a ViewAccess, and detachView clears view, then waits for the user count to reach zero
 * before anything is unmapped. publish stores the values first and valid last, and readFresh pairs
 * that with an acquire load before it checks the stamp.
 */
#include "gainpair/link/GainLinkChannel.h"

#include "gainpair/settings/LinkId.h"

#include <cmath>
#include <thread>

GainLinkChannel::~GainLinkChannel()
{
    close();
}

// Clears ownsMapping and view before waiting, so a thread that enters afterwards sees null, and
// one that registered earlier is waited for.
void GainLinkChannel::detachView()
{
    ownsMapping.store (false, std::memory_order_seq_cst);
    view.store (nullptr, std::memory_order_seq_cst);
    mappedId.store (-1, std::memory_order_relaxed);

    // ViewAccess increments viewUsers before it loads view, both sequentially consistent, so a
    // user either shows up in this count or loads the null.
    while (viewUsers.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();

    std::atomic_thread_fence (std::memory_order_acquire);
}

void GainLinkChannel::detachAndUnmap()
{
    detachView();
    LinkPlatform::closeRecord (mappingHandle);
}

void GainLinkChannel::close()
{
    detachAndUnmap();
}

bool GainLinkChannel::attach (int id, bool allowCreate, float gainDb, bool bypassed)
{
    // Closing first means every false return below leaves the channel unmapped.
    close();
    id = LinkId::clamp (id);

    LinkPlatform::SharedRecord mapping;
    bool isNew = false;

    if (allowCreate)
    {
        const auto result = LinkPlatform::createOrOpenRecord (id, GainLinkRecord::size, mapping);

        if (result == LinkPlatform::AttachResult::failed)
            return false;

        isNew = (result == LinkPlatform::AttachResult::createdNew);
    }
    else if (! LinkPlatform::openExistingRecord (id, GainLinkRecord::size, mapping))
    {
        return false;
    }

    auto* record = static_cast<GainLinkRecord*> (mapping.view);

    if (allowCreate)
    {
        if (isNew)
        {
            record->gainDb.store (gainDb, std::memory_order_relaxed);
            record->bypassed.store (bypassed ? 1 : 0, std::memory_order_relaxed);
            record->lastUpdateMs.store (0, std::memory_order_relaxed);
            record->valid.store (0, std::memory_order_relaxed);
            record->masterLetter.store (0, std::memory_order_relaxed);
            record->totalAppliedDb.store (0.0f, std::memory_order_relaxed);
        }

        // The stamp is written before valid is released, so a reader that sees valid through its
        // acquire load also sees the new stamp.
        record->lastUpdateMs.store (LinkPlatform::nowMs(), std::memory_order_relaxed);
        record->valid.store (1, std::memory_order_release);
    }

    mappingHandle = mapping;
    mappedId.store (id, std::memory_order_relaxed);
    ownsMapping.store (allowCreate, std::memory_order_relaxed);
    // view is stored last, so a thread that reads a non-null view also finds mappedId and
    // ownsMapping already set.
    view.store (record, std::memory_order_seq_cst);
    return true;
}

bool GainLinkChannel::create (int id, float gainDb, bool bypassed)
{
    return attach (id, true, gainDb, bypassed);
}

bool GainLinkChannel::open (int id)
{
    return attach (id, false, 0.0f, false);
}

bool GainLinkChannel::switchTo (int id, float gainDb, bool bypassed)
{
    // Compares the clamped id, so two ids that clamp to the same value count as the same record
    // and nothing is remapped.
    if (LinkId::clamp (id) == mappedId.load (std::memory_order_relaxed))
        return true;

    if (ownsMapping.load (std::memory_order_relaxed))
    {
        // The record being left is marked invalid only once no other thread can reach it
        // through this channel any more; a publish still under way would set it valid again.
        detachView();

        // mappingHandle still holds the old mapping here, because detachView only clears the
        // pointer; create then unmaps it through close.
        if (auto* old = static_cast<GainLinkRecord*> (mappingHandle.view))
            old->valid.store (0, std::memory_order_release);

        return create (id, gainDb, bypassed);
    }

    return open (id);
}

void GainLinkChannel::publish (float gainDb, bool bypassed) noexcept
{
    ViewAccess access (*this);

    // Checks ownsMapping after registering, so a publish that races a switch either finishes
    // before detachView returns or writes nothing.
    if (auto* r = access.get(); r != nullptr && ownsMapping.load (std::memory_order_relaxed))
    {
        r->gainDb.store (gainDb, std::memory_order_relaxed);
        r->bypassed.store (bypassed ? 1 : 0, std::memory_order_relaxed);
        r->lastUpdateMs.store (LinkPlatform::nowMs(), std::memory_order_relaxed);
        r->valid.store (1, std::memory_order_release);
    }
}

bool GainLinkChannel::isFresh (std::int64_t stampMs, std::int64_t nowMs) noexcept
{
    // With now at 10000, a stamp of 4000 gives an age of 6000 and is still fresh; a stamp of 10001
    // wraps to a huge age and is stale.
    const auto age = (std::uint64_t) nowMs - (std::uint64_t) stampMs;
    return age <= (std::uint64_t) recordTimeoutMs;
}

bool GainLinkChannel::readFresh (float& gainDb, bool& bypassed) const noexcept
{
    ViewAccess access (*this);
    auto* r = access.get();

    if (r == nullptr || r->valid.load (std::memory_order_acquire) == 0)
        return false;

    if (! isFresh (r->lastUpdateMs.load (std::memory_order_relaxed), LinkPlatform::nowMs()))
        return false;

    const float g = r->gainDb.load (std::memory_order_relaxed);

    if (! std::isfinite (g))
        return false;

    // A published 60 reads as 48 and -100 reads as -48; NaN and infinities were already rejected
    // above.
    gainDb = g < minGainDb ? minGainDb : (g > maxGainDb ? maxGainDb : g);
    bypassed = r->bypassed.load (std::memory_order_relaxed) != 0;
    return true;
}

void GainLinkChannel::writeTotalApplied (float totalDb) noexcept
{
    ViewAccess access (*this);

    if (auto* r = access.get())
        r->totalAppliedDb.store (totalDb, std::memory_order_relaxed);
}

bool GainLinkChannel::readTotalApplied (float& totalDb) const noexcept
{
    ViewAccess access (*this);

    if (auto* r = access.get())
    {
        totalDb = r->totalAppliedDb.load (std::memory_order_relaxed);
        return true;
    }

    return false;
}

char GainLinkChannel::masterLetter() const noexcept
{
    ViewAccess access (*this);

    if (auto* r = access.get())
        return (char) r->masterLetter.load (std::memory_order_relaxed);

    return 0;
}

bool GainLinkChannel::setMasterLetter (char letter) noexcept
{
    ViewAccess access (*this);

    if (auto* r = access.get())
    {
        r->masterLetter.store ((std::uint8_t) letter, std::memory_order_relaxed);
        return true;
    }

    return false;
}

bool GainLinkChannel::clearValid() noexcept
{
    ViewAccess access (*this);

    if (auto* r = access.get())
    {
        r->valid.store (0, std::memory_order_release);
        return true;
    }

    return false;
}

bool GainLinkChannel::isMapped() const noexcept
{
    return view.load (std::memory_order_acquire) != nullptr;
}

bool GainLinkChannel::isWriter() const noexcept
{
    return ownsMapping.load (std::memory_order_relaxed);
}

int GainLinkChannel::getMappedId() const noexcept
{
    return mappedId.load (std::memory_order_relaxed);
}
