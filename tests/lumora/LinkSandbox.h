#pragma once

// A private gain link for one test: its own root folder, record names and (optionally) clock,
// and a look into the records from outside any processor.
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkTestEnvironment.h"

#include <cstring>
#include <map>
#include <memory>

struct RecordSnapshot
{
    bool mapped = false;
    float gainDb = 0.0f;
    int bypassed = 0;
    juce::int64 lastUpdateMs = 0;
    int valid = 0;
    char masterLetter = 0;
    float totalAppliedDb = 0.0f;
};

class LinkSandbox
{
public:
    ScopedLinkTestEnvironment env;

    // The record of a Link ID as it stands now. The sandbox keeps a view open from the first
    // look on, so the record outlives the processors of a test.
    RecordSnapshot record (int linkId)
    {
        auto& channel = watchers[linkId];
        if (channel == nullptr)
            channel = std::make_unique<GainLinkChannel>();
        if (! channel->isMapped())
            channel->open (linkId);

        RecordSnapshot s;
        std::uint8_t bytes[72] {};
        if (! channel->copyRecordBytes (bytes))
            return s;

        s.mapped = true;
        std::memcpy (&s.gainDb, bytes + 0, 4);
        s.bypassed = bytes[4];
        std::memcpy (&s.lastUpdateMs, bytes + 8, 8);
        s.valid = bytes[16];
        s.masterLetter = (char) bytes[17];
        std::memcpy (&s.totalAppliedDb, bytes + 20, 4);
        return s;
    }

    // Writes fields of a record from outside, as another process would.
    GainLinkChannel& writer (int linkId)
    {
        record (linkId);
        return *watchers[linkId];
    }

private:
    std::map<int, std::unique_ptr<GainLinkChannel>> watchers;
};
