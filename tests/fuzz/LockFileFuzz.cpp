// A lock file's contents, as another instance (or anyone able to write the user's files) left
// them: read for the instance letter, and by a Lumora choosing its own letter among them.
#include "FuzzSupport.h"

#include "common/LinkTestEnvironment.h"
#include "gainpair/link/LinkLockFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::initialiseJuce();
    static const ScopedLinkTestEnvironment link;
    static const bool folderReady = LinkLockFiles::ensureLinkFolder (1);
    fuzz::check (folderReady, "the link folder cannot be made");

    const auto file = LinkLockFiles::lockFileFor (1, LinkLockFiles::Kind::lumora, "other");
    {
        juce::FileOutputStream out (file);
        fuzz::check (out.openedOk(), "the lock file cannot be written");
        out.setPosition (0);
        out.truncate();
        out.write (data, size);
    }

    const char letter = LinkLockFiles::readLetter (file);
    fuzz::check (letter == 0 || (letter >= 'A' && letter <= 'Z'), "a letter outside A..Z");

    const char own = LumoraLockFiles::assignInstanceLetter (1, "own");
    fuzz::check (own >= 'A' && own <= 'Z' && own != letter, "the own letter is not a free one");
    return 0;
}
