/*
 * Builds and reads byte images of a gain link record. bytesOf writes plain field values at
 * GainLinkRecord's own offsets into a zeroed array, and readFields loads each atomic field with a
 * relaxed load. readBytes joins the two, then copies the reserved arrays over the zeros as raw
 * bytes. RawRecord holds a mapping of its own and closes it on destruction. The test access runs a
 * function under the channel's ViewAccess, and copyBytes and readFields return whether a view was
 * mapped at that moment.
 */
#include "common/LinkRecordAccess.h"

#include <cstddef>
#include <cstring>

namespace linktest
{
    namespace
    {
        template <typename T>
        void put (Bytes& bytes, std::size_t offset, T value)
        {
            // memcpy writes the value's bytes at any offset, so the field needs no alignment in
            // the byte array.
            std::memcpy (bytes.data() + offset, &value, sizeof (T));
        }
    }

    Bytes bytesOf (const RecordFields& f)
    {
        // Braces zero the array, so padding and reserved bytes stay zero unless written.
        Bytes b {};
        put (b, offsetof (GainLinkRecord, gainDb), f.gainDb);
        put (b, offsetof (GainLinkRecord, bypassed), f.bypassed);
        put (b, offsetof (GainLinkRecord, lastUpdateMs), f.lastUpdateMs);
        put (b, offsetof (GainLinkRecord, valid), f.valid);
        put (b, offsetof (GainLinkRecord, masterLetter), f.masterLetter);
        put (b, offsetof (GainLinkRecord, totalAppliedDb), f.totalAppliedDb);
        return b;
    }

    RecordFields readFields (const GainLinkRecord& r)
    {
        RecordFields f;
        f.gainDb = r.gainDb.load (std::memory_order_relaxed);
        f.bypassed = r.bypassed.load (std::memory_order_relaxed);
        f.lastUpdateMs = r.lastUpdateMs.load (std::memory_order_relaxed);
        f.valid = r.valid.load (std::memory_order_relaxed);
        f.masterLetter = r.masterLetter.load (std::memory_order_relaxed);
        f.totalAppliedDb = r.totalAppliedDb.load (std::memory_order_relaxed);
        return f;
    }

    Bytes readBytes (const GainLinkRecord& r)
    {
        auto b = bytesOf (readFields (r));
        // The reserved arrays overwrite the zeros bytesOf left there, giving the record's actual
        // bytes.
        std::memcpy (b.data() + offsetof (GainLinkRecord, reserved5), r.reserved5, sizeof (r.reserved5));
        std::memcpy (b.data() + offsetof (GainLinkRecord, reserved18), r.reserved18, sizeof (r.reserved18));
        std::memcpy (b.data() + offsetof (GainLinkRecord, reserved24), r.reserved24, sizeof (r.reserved24));
        return b;
    }

    RawRecord::RawRecord (int id)
    {
        // Callers check isOpen before dereferencing, since the destructor closes only an open
        // mapping.
        LinkPlatform::openExistingRecord (id, GainLinkRecord::size, mapping);
    }

    RawRecord::~RawRecord()
    {
        if (mapping.isOpen())
            LinkPlatform::closeRecord (mapping);
    }
}

void GainLinkChannelTestAccess::withView (const GainLinkChannel& channel,
                                          const std::function<void (GainLinkRecord*)>& fn)
{
    // The access lives until fn returns, so the view fn sees is held for the whole call.
    GainLinkChannel::ViewAccess access (channel);
    fn (access.get());
}

bool GainLinkChannelTestAccess::copyBytes (const GainLinkChannel& channel, linktest::Bytes& bytes)
{
    bool mapped = false;
    // mapped is assigned inside the condition; while unmapped, bytes is left untouched and false
    // is returned.
    withView (channel, [&] (GainLinkRecord* r) { if ((mapped = r != nullptr)) bytes = linktest::readBytes (*r); });
    return mapped;
}

bool GainLinkChannelTestAccess::readFields (const GainLinkChannel& channel, linktest::RecordFields& fields)
{
    bool mapped = false;
    withView (channel, [&] (GainLinkRecord* r) { if ((mapped = r != nullptr)) fields = linktest::readFields (*r); });
    return mapped;
}
