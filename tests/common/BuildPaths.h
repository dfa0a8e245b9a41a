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
