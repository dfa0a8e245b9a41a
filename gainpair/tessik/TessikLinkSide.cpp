// Tessik's side of the gain link: its Link ID choice, its lock file, the 2000 ms timer and the
// record it opens. Everything here runs on the message thread (or the thread that constructs or
// destroys the processor); the audio thread only reads and writes the mapped record.
#include "gainpair/tessik/TessikAudioProcessor.h"

#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkPlatform.h"
#include "gainpair/settings/LinkId.h"

using LinkLockFiles::Kind;

int TessikAudioProcessor::findLinkId()
{
    LinkLockFiles::ensureLinkRoot();

    // Phase 1: the Link ID whose live Lumora refreshed its lock file most recently, among
    // those without a live Tessik. Stale Lumora files are cleared on the way.
    juce::int64 best = 0;
    int result = 0;

    for (int n = LinkId::min; n <= LinkId::max; ++n)
    {
        if (! LinkLockFiles::linkFolderExists (n))
            continue;

        bool anyLumora = false;
        juce::int64 newest = 0;

        for (const auto& file : LinkLockFiles::listLockFiles (n, Kind::lumora))
        {
            const auto written = LinkLockFiles::lastWriteMs (file);

            if (LinkLockFiles::isLiveAge (written, LinkPlatform::nowMs()))
            {
                anyLumora = true;
                newest = std::max (newest, written);
            }
            else
            {
                LinkLockFiles::deleteLockFile (file);
            }
        }

        if (! anyLumora)
            continue;

        bool tessikLive = false;

        for (const auto& file : LinkLockFiles::listLockFiles (n, Kind::tessik))
        {
            if (LinkLockFiles::isLiveAge (LinkLockFiles::lastWriteMs (file), LinkPlatform::nowMs()))
            {
                tessikLive = true;
                break;
            }

            LinkLockFiles::deleteLockFile (file);
        }

        if (! tessikLive && newest > best)
        {
            best = newest;
            result = n;
        }
    }

    if (result != 0)
        return result;

    // Phase 2: the first Link ID without any live instance. Nothing is deleted here.
    for (int n = LinkId::min; n <= LinkId::max; ++n)
    {
        if (! LinkLockFiles::linkFolderExists (n))
            return n;

        bool busy = false;

        for (const auto& file : LinkLockFiles::listLockFiles (n, Kind::any))
        {
            if (LinkLockFiles::isLiveAge (LinkLockFiles::lastWriteMs (file), LinkPlatform::nowMs()))
            {
                busy = true;
                break;
            }
        }

        if (! busy)
            return n;
    }

    return LinkId::min;
}

juce::File TessikAudioProcessor::getLockFile() const
{
    return LinkLockFiles::lockFileFor (currentLinkId.load(), Kind::tessik, instanceId);
}

void TessikAudioProcessor::writeOwnLockFile (int id, bool createFolder)
{
    LinkLockFiles::writeLockFile (id, Kind::tessik, instanceId,
                                  LinkLockFiles::tessikText (LinkPlatform::nowMs()), createFolder);
}

void TessikAudioProcessor::deleteOwnLockFile()
{
    if (currentLinkId.load() < LinkId::min)
        return;

    LinkLockFiles::deleteLockFile (getLockFile());
}

void TessikAudioProcessor::startLink()
{
    instanceId = LinkLockFiles::makeInstanceId();

    const int id = LinkId::clamp (findLinkId());

    if (getLinkId() != id)
        if (auto* parameter = parameters.getParameter ("linkID"))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) id));

    currentLinkId.store (id);
    writeOwnLockFile (id, true);

    if (link.open (id))
        acceptFreshRecord();
}

void TessikAudioProcessor::switchLinkId()
{
    const int p = pendingLinkId.load();
    const int current = currentLinkId.load();

    if (p == -1 || p == current)
        return;

    pendingLinkId.store (-1);

    // The request is a copy of the Link ID value when a block or a state load saw it. The value
    // may have changed since: back on the current ID it withdraws the request, moved on it names
    // the ID to go to. Never switch to an ID the value no longer names.
    const int target = getLinkId();

    if (target == current)
        return;

    deleteOwnLockFile();
    writeOwnLockFile (target, true);

    if (target != link.getMappedId())
        link.open (target);

    currentLinkId.store (target);

    // Without a fresh partner on the new ID the old values stay in force.
    if (acceptFreshRecord())
        compensationSmoother.requestJump (compensationFor (peerGainDb.load(), peerBypassed.load()));
}

void TessikAudioProcessor::refreshLockFile()
{
    // No folder is created here: when it has been removed the write fails quietly.
    writeOwnLockFile (currentLinkId.load(), false);
}

void TessikAudioProcessor::reopenRecord()
{
    if (link.isMapped())
        return;

    if (link.open (currentLinkId.load()) && acceptFreshRecord())
        compensationSmoother.requestJump (compensationFor (peerGainDb.load(), peerBypassed.load()));
}

void TessikAudioProcessor::timerCallback()
{
    switchLinkId();
    refreshLockFile();
    reopenRecord();
}
