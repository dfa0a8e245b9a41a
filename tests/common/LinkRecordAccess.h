#pragma once

// How tests look into a gain link record: through a channel's view, held exactly as the audio
// thread holds it, or through a mapping of their own, as another process would have it. Every
// byte offset comes from GainLinkRecord itself.
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/GainLinkRecord.h"
#include "gainpair/link/LinkPlatform.h"

#include <array>
#include <cstdint>
#include <functional>

namespace linktest
{
    using Bytes = std::array<std::uint8_t, GainLinkRecord::size>;

    // A record's fields as plain values.
    struct RecordFields
    {
        float gainDb = 0.0f;
        std::uint8_t bypassed = 0;
        std::int64_t lastUpdateMs = 0;
        std::uint8_t valid = 0;
        std::uint8_t masterLetter = 0;
        float totalAppliedDb = 0.0f;
    };

    // The bytes of a record holding these fields, its reserved bytes zero.
    Bytes bytesOf (const RecordFields& fields);

    // A mapped record read field by field with atomic loads (so that reading races with no
    // writer), its reserved bytes as they are.
    Bytes readBytes (const GainLinkRecord& record);
    RecordFields readFields (const GainLinkRecord& record);

    // A record mapped by the test itself, to look at it or plant values no Lumora writes.
    class RawRecord
    {
    public:
        explicit RawRecord (int id);
        ~RawRecord();

        bool isOpen() const { return mapping.isOpen(); }
        GainLinkRecord& operator*() const { return *static_cast<GainLinkRecord*> (mapping.view); }
        GainLinkRecord* operator->() const { return static_cast<GainLinkRecord*> (mapping.view); }
        Bytes bytes() const { return readBytes (**this); }

    private:
        LinkPlatform::SharedRecord mapping;

        RawRecord (const RawRecord&) = delete;
        RawRecord& operator= (const RawRecord&) = delete;
    };
}

// A channel's view as the audio thread holds it (GainLinkChannel names this struct its friend).
struct GainLinkChannelTestAccess
{
    // Runs fn with the current view (null while unmapped) held exactly as publish and readFresh
    // hold it, so that a test can keep an audio-thread access open across a Link ID switch.
    static void withView (const GainLinkChannel& channel, const std::function<void (GainLinkRecord*)>& fn);

    // The record's bytes through the channel's view; false while unmapped.
    static bool copyBytes (const GainLinkChannel& channel, linktest::Bytes& bytes);

    // The record's fields through the channel's view; false while unmapped.
    static bool readFields (const GainLinkChannel& channel, linktest::RecordFields& fields);
};
