#pragma once

#include <juce_core/juce_core.h>

// A path of the build (a test program, a bundle, an output file) compiled into a test. The
// Windows test programs run under Wine, which shows the Linux file system as drive Z:.
inline juce::File buildPath (const char* path)
{
    const juce::String p (path);

   #if JUCE_WINDOWS
    if (p.startsWithChar ('/'))
        return juce::File ("Z:" + p.replaceCharacter ('/', '\\'));
   #endif

    return juce::File (p);
}

#ifdef KV_FUZZ_CORPUS_DIR
// The bytes of one input of a fuzz target's checked-in corpus (tests/fuzz/corpus/<target>/<name>),
// such as a state an earlier build saved; empty when there is no such file.
inline juce::MemoryBlock corpusInput (const char* target, const char* name)
{
    juce::MemoryBlock bytes;
    buildPath (KV_FUZZ_CORPUS_DIR).getChildFile (target).getChildFile (name).loadFileAsData (bytes);
    return bytes;
}
#endif
