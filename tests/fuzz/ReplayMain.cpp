// Runs a fuzz target's entry point over files and folders of inputs (a corpus), as libFuzzer
// would run them once: the test build replays every checked-in input with this, without clang.
//   <target>_replay <file or folder>...
#include "common/BuildPaths.h"

#include <cstdint>
#include <cstdio>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

int main (int argc, char** argv)
{
   #if JUCE_WINDOWS
    // A crash ends the program with an error code instead of waiting in an error dialog.
    ::SetErrorMode (SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
   #endif

    juce::Array<juce::File> inputs;

    for (int i = 1; i < argc; ++i)
    {
        const auto path = buildPath (argv[i]);

        if (path.isDirectory())
            inputs.addArray (path.findChildFiles (juce::File::findFiles, true));
        else if (path.existsAsFile())
            inputs.add (path);
        else
        {
            std::fprintf (stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }

    if (inputs.isEmpty())
    {
        std::fprintf (stderr, "no inputs to replay\n");
        return 2;
    }

    inputs.sort();

    for (const auto& file : inputs)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
        {
            std::fprintf (stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
            return 2;
        }

        // Named before it runs, so that a crash shows which input it was.
        std::fprintf (stderr, "%s\n", file.getFileName().toRawUTF8());
        std::fflush (stderr);
        LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    }

    std::printf ("%d inputs replayed\n", inputs.size());
    return 0;
}
