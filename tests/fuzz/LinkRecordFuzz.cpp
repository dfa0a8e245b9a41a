// The shared link record as another process may leave it, read by a Tessik (every field a
// Lumora publishes) and by a Lumora that shares its Link ID with another (the master letter,
// the master's gain and bypass, and the total its Tessik applies).
#include "FuzzSupport.h"

#include "common/LinkRecordAccess.h"
#include "common/LinkTestEnvironment.h"
#include "common/LinkTimerTestAccess.h"
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"
#include "gainpair/tessik/TessikAudioProcessor.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
    constexpr juce::int64 nowMs = 1'700'000'000'000;

    template <typename T>
    T take (const linktest::Bytes& bytes, std::size_t offset)
    {
        T value;
        std::memcpy (&value, bytes.data() + offset, sizeof (T));
        return value;
    }

    // The input laid over the record byte for byte, except the stamp, which the input gives as
    // an age before now, so that fresh, stale and future stamps are all within its reach.
    void plant (const std::uint8_t* data, std::size_t size)
    {
        linktest::Bytes b {};
        std::memcpy (b.data(), data, std::min (size, b.size()));

        linktest::RawRecord record (1);
        fuzz::check (record.isOpen(), "the record of Link ID 1 is not there");
        auto& r = *record;
        r.gainDb.store (take<float> (b, offsetof (GainLinkRecord, gainDb)));
        r.bypassed.store (b[offsetof (GainLinkRecord, bypassed)]);
        const auto age = take<std::uint64_t> (b, offsetof (GainLinkRecord, lastUpdateMs));
        r.lastUpdateMs.store ((std::int64_t) ((std::uint64_t) nowMs - age));
        r.valid.store (b[offsetof (GainLinkRecord, valid)]);
        r.masterLetter.store (b[offsetof (GainLinkRecord, masterLetter)]);
        r.totalAppliedDb.store (take<float> (b, offsetof (GainLinkRecord, totalAppliedDb)));
        std::memcpy (r.reserved5, b.data() + offsetof (GainLinkRecord, reserved5), sizeof (r.reserved5));
        std::memcpy (r.reserved18, b.data() + offsetof (GainLinkRecord, reserved18), sizeof (r.reserved18));
        std::memcpy (r.reserved24, b.data() + offsetof (GainLinkRecord, reserved24), sizeof (r.reserved24));
    }

    bool within (float value, float limit) { return std::isfinite (value) && std::abs (value) <= limit; }
}

namespace
{
    // A Lumora alone on Link ID 1, which then meets a second one (its live lock file, letter B),
    // and a Tessik that finds them there: for the whole run, as a host keeps them.
    struct Link
    {
        Link()
        {
            environment.useManualClock (nowMs);
            lumora = std::make_unique<LumoraAudioProcessor>();
            fuzz::check (lumora->getCurrentLinkId() == 1, "the Lumora is not on Link ID 1");
            LinkLockFiles::writeLockFile (1, LinkLockFiles::Kind::lumora, "peer", LinkLockFiles::lumoraText (nowMs, 'B'), true);
            tessik = std::make_unique<TessikAudioProcessor>();
            fuzz::check (tessik->getCurrentLinkId() == 1, "the Tessik is not on Link ID 1");
            lumora->prepareToPlay (48000.0, 64);
            tessik->prepareToPlay (48000.0, 64);
        }

        ScopedLinkTestEnvironment environment;
        std::unique_ptr<LumoraAudioProcessor> lumora;
        std::unique_ptr<TessikAudioProcessor> tessik;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::initialiseJuce();
    static Link link;
    auto& lumora = *link.lumora;
    auto& tessik = *link.tessik;

    plant (data, size);
    fuzz::check (fuzz::processesFinite (tessik, 0.5f, 1001.0f), "Tessik applies more than +60 dB");
    fuzz::check (within (tessik.getPeerGainDb(), GainLinkChannel::maxGainDb), "Tessik takes a gain outside -48..48 dB");
    fuzz::check (within (tessik.getTotalAppliedDb(), GainLinkChannel::maxTotalDb), "Tessik's total is outside -60..60 dB");

    // Tessik wrote its total back: the input again, for the Lumora to read through a few ticks
    // (a slave follows the master's gain after five).
    plant (data, size);
    fuzz::check (within (lumora.getTotalAppliedDb(), GainLinkChannel::maxTotalDb), "Lumora shows a compensation outside -60..60 dB");
    for (int i = 0; i < 7; ++i)
        LinkTimerTestAccess::tick (lumora);
    fuzz::check (fuzz::processesFinite (lumora, 0.5f, 252.0f), "Lumora applies more than +48 dB");
    fuzz::check (within (lumora.getGainDb(), GainLinkChannel::maxGainDb) && within (lumora.getDisplayGainDb(), GainLinkChannel::maxGainDb),
                 "Lumora takes a gain outside -48..48 dB");
    return 0;
}
