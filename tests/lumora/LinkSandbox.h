#pragma once

// A private gain link for one test: its own root folder, record names and (optionally) clock,
// and a look into the records from outside any processor.
#include "common/LinkRecordAccess.h"
#include "common/LinkTestEnvironment.h"
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkLockFiles.h"

#include <map>
#include <memory>

struct RecordSnapshot : linktest::RecordFields
{
    bool mapped = false;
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
        s.mapped = GainLinkChannelTestAccess::readFields (*channel, s);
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
