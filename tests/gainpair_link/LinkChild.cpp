// The other process of the link's cross-process tests, on every platform (no fork on Windows).
//   gainpair_link_child <link root folder> <record-name prefix> <clock ms, 0 = system clock> <scenario>
// It plays its scenario through the link's own operations, prints "ready <failures>" and then
// waits until the file "done" appears in the root folder (or the folder goes), and exits with
// the failures as its code: its views and handles are closed by the operating system, as when
// a host ends. A test may also kill it while it waits, as a crashing host would end.
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkPlatform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
    std::atomic<juce::int64> fixedNow { 0 };

    juce::int64 readFixedClock() noexcept { return fixedNow.load(); }

    // Tessik on 20 reads the parent's Lumora (7.25 dB, not bypassed) and writes back its total;
    // a Lumora on 21 publishes 3.5 dB, bypassed.
    int readerAndPublisher (GainLinkChannel& tessik, GainLinkChannel& lumora)
    {
        int failures = 0;
        float gain = 0.0f;
        bool bypassed = true;

        if (! tessik.open (20) || ! tessik.readFresh (gain, bypassed) || gain != 7.25f || bypassed)
            failures |= 1;

        tessik.writeTotalApplied (-5.75f);

        if (! lumora.create (21, 0.0f, false))
            failures |= 2;

        lumora.publish (3.5f, true);
        return failures;
    }

    // A Lumora on 22 that claimed master as 'D' and publishes 9 dB.
    int holder (GainLinkChannel& lumora)
    {
        const bool ok = lumora.create (22, 9.0f, false) && lumora.setMasterLetter ('D');
        lumora.publish (9.0f, false);
        return ok ? 0 : 1;
    }

    // A Lumora instance with letter 'Q' on Link ID 1 that claimed master and publishes +11 dB,
    // bypassed.
    int master (GainLinkChannel& lumora)
    {
        int failures = 0;

        if (! LinkLockFiles::writeLockFile (1, LinkLockFiles::Kind::lumora, "other_1_2",
                                            LinkLockFiles::lumoraText (LinkPlatform::nowMs(), 'Q'), true))
            failures |= 1;

        if (! lumora.create (1, 11.0f, true) || ! lumora.setMasterLetter ('Q'))
            failures |= 2;

        lumora.publish (11.0f, true);
        return failures;
    }
}

int main (int argc, char** argv)
{
    if (argc != 5)
        return 100;

    const juce::File root (juce::String::fromUTF8 (argv[1]));
    LinkPlatform::overrideRootFolder (root);
    LinkPlatform::setRecordNamePrefix (juce::String::fromUTF8 (argv[2]));

    if (const auto now = std::atoll (argv[3]); now != 0)
    {
        fixedNow = now;
        LinkPlatform::setClock (&readFixedClock);
    }

    const juce::String scenario (argv[4]);
    GainLinkChannel first, second;
    int failures = 0;

    if (scenario == "readerAndPublisher")
        failures = readerAndPublisher (first, second);
    else if (scenario == "holder")
        failures = holder (first);
    else if (scenario == "master")
        failures = master (first);
    else
        return 101;

    std::printf ("ready %d\n", failures);
    std::fflush (stdout);

    const auto done = root.getChildFile ("done");

    while (root.isDirectory() && ! done.existsAsFile())
        juce::Thread::sleep (5);

    // Leave without closing anything: the system closes what the process held.
    std::fflush (stdout);
    std::_Exit (failures);
}
