#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

/*  The 72-byte record that Lumora and Tessik instances share per Link ID, laid out as both
    plug-ins expect it (little-endian, naturally aligned). It lives in shared memory and is
    written without locks by several threads of several processes, so every field is an atomic
    of its own width: values are accessed relaxed, and the valid flag is stored with release
    after the other fields and loaded with acquire before them.

    A new record is all zero bytes, which is a valid state for every field. The record is never
    constructed in place; a mapped view is used as it is. */
struct GainLinkRecord
{
    std::atomic<float> gainDb;                  // 0: gain of the publishing Lumora, dB
    std::atomic<std::uint8_t> bypassed;         // 4: publisher bypassed (readers: non-zero)
    std::uint8_t reserved5[3];                  // 5
    std::atomic<std::int64_t> lastUpdateMs;     // 8: wall-clock ms of the last stamp
    std::atomic<std::uint8_t> valid;            // 16: a Lumora stands behind the record
    std::atomic<std::uint8_t> masterLetter;     // 17: claimed master's letter 'A'..'Z', 0 = none
    std::uint8_t reserved18[2];                 // 18
    std::atomic<float> totalAppliedDb;          // 20: total gain Tessik applies, dB
    std::uint8_t reserved24[48];                // 24

    static constexpr std::size_t size = 72;
};

static_assert (sizeof (float) == 4 && sizeof (double) == 8, "unexpected float sizes");
static_assert (std::atomic<float>::is_always_lock_free, "record fields must be lock-free");
static_assert (std::atomic<std::uint8_t>::is_always_lock_free, "record fields must be lock-free");
static_assert (std::atomic<std::int64_t>::is_always_lock_free, "record fields must be lock-free");
static_assert (sizeof (std::atomic<float>) == 4 && sizeof (std::atomic<std::uint8_t>) == 1
                   && sizeof (std::atomic<std::int64_t>) == 8,
               "record fields must have their plain sizes");
static_assert (sizeof (GainLinkRecord) == GainLinkRecord::size, "the record is 72 bytes");
static_assert (offsetof (GainLinkRecord, gainDb) == 0, "gainDb at 0");
static_assert (offsetof (GainLinkRecord, bypassed) == 4, "bypassed at 4");
static_assert (offsetof (GainLinkRecord, lastUpdateMs) == 8, "lastUpdateMs at 8");
static_assert (offsetof (GainLinkRecord, valid) == 16, "valid at 16");
static_assert (offsetof (GainLinkRecord, masterLetter) == 17, "masterLetter at 17");
static_assert (offsetof (GainLinkRecord, totalAppliedDb) == 20, "totalAppliedDb at 20");
