#pragma once

#include "gainpair/link/GainLinkRecord.h"
#include "gainpair/link/LinkPlatform.h"

#include <atomic>
#include <cstdint>

/*  One processor's access to the shared record of its Link ID.

    Threads:
    - create, open, close and switchTo run on the message thread (or the thread that constructs
      or destroys the processor), never concurrently with each other.
    - publish, readFresh, writeTotalApplied, readTotalApplied, masterLetter, setMasterLetter,
      clearValid and the state queries may run on any thread at any time, also while the
      message thread switches the Link ID: they allocate nothing, take no lock and make no system
      call other than reading the clock.
    A switch hands the view over safely: the message thread detaches the old view first and
    unmaps it only after every thread that was inside one of the calls above has left it. */
class GainLinkChannel
{
public:
    static constexpr int recordTimeoutMs = 6000;
    static constexpr float minGainDb = -48.0f;
    static constexpr float maxGainDb = 48.0f;
    static constexpr float maxTotalDb = 60.0f;   // the most a Tessik applies: gain plus trim

    GainLinkChannel() = default;
    ~GainLinkChannel();

    //==============================================================================
    // Message thread

    /** Attaches as a writer to the record of id, creating it when needed. A new record gets
        gainDb and bypassed and zeros elsewhere; an existing one keeps its values. Either way the
        stamp is set to now and the record marked valid. False (and unmapped) on failure. */
    bool create (int id, float gainDb, bool bypassed);

    /** Attaches to an existing record of id without creating it and without writing anything. */
    bool open (int id);

    /** Unmaps and closes whatever is mapped (the destructor does the same). */
    void close();

    /** Moves to another Link ID: nothing when id is already mapped (returns true); a writer marks
        the record it leaves invalid and creates or attaches to the new one; a reader opens it. */
    bool switchTo (int id, float gainDb, bool bypassed);

    //==============================================================================
    // Any thread

    /** A writer's publish: gain, bypass, stamp = now, then valid. Nothing when not a writer. */
    void publish (float gainDb, bool bypassed) noexcept;

    /** Reads the publisher's values when the record is valid, its stamp at most 6000 ms old and
        not in the future, and its gain finite. The gain is clamped to -48..48 dB, bypassed is
        any non-zero byte. On false the outputs are left untouched. */
    bool readFresh (float& gainDb, bool& bypassed) const noexcept;

    /** Tessik's write-back of the total gain it applies; nothing while unmapped. */
    void writeTotalApplied (float totalDb) noexcept;

    /** The record's totalAppliedDb; false while unmapped. */
    bool readTotalApplied (float& totalDb) const noexcept;

    /** The record's master letter ('A'..'Z' or whatever another process wrote), 0 when none or
        unmapped. */
    char masterLetter() const noexcept;

    /** Writes the master letter (0 clears it); false while unmapped. */
    bool setMasterLetter (char letter) noexcept;

    /** Marks the record invalid (a departing Lumora); false while unmapped. */
    bool clearValid() noexcept;

    bool isMapped() const noexcept;
    bool isWriter() const noexcept;           // attached by create
    int getMappedId() const noexcept;         // -1 while unmapped

    /** The freshness rule on its own: valid stamps are at most 6000 ms old, taken as an unsigned
        difference, so a stamp in the future is stale. */
    static bool isFresh (std::int64_t stampMs, std::int64_t nowMs) noexcept;

private:
    // Registers a thread as a user of the current view for the length of one call. The message
    // thread swaps the view pointer first and then waits until no user is left before it
    // unmaps, so a user either saw the old view and finishes with it before the unmap, or sees
    // the new one.
    class ViewAccess
    {
    public:
        explicit ViewAccess (const GainLinkChannel& c) noexcept : channel (c)
        {
            channel.viewUsers.fetch_add (1, std::memory_order_seq_cst);
            record = channel.view.load (std::memory_order_seq_cst);
        }

        ~ViewAccess() { channel.viewUsers.fetch_sub (1, std::memory_order_release); }

        GainLinkRecord* get() const noexcept { return record; }

    private:
        const GainLinkChannel& channel;
        GainLinkRecord* record = nullptr;

        ViewAccess (const ViewAccess&) = delete;
        ViewAccess& operator= (const ViewAccess&) = delete;
    };

    // Tests hold the view as the audio thread does, to keep an access open across a switch.
    friend struct GainLinkChannelTestAccess;

    bool attach (int id, bool allowCreate, float gainDb, bool bypassed);
    void detachView();
    void detachAndUnmap();

    std::atomic<GainLinkRecord*> view { nullptr };
    std::atomic<bool> ownsMapping { false };
    std::atomic<int> mappedId { -1 };
    mutable std::atomic<int> viewUsers { 0 };
    LinkPlatform::SharedRecord mappingHandle;   // message thread only

    GainLinkChannel (const GainLinkChannel&) = delete;
    GainLinkChannel& operator= (const GainLinkChannel&) = delete;
};
