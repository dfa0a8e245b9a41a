#pragma once

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdlib>

// A host may switch the C library's numbers to a locale whose decimal mark is a comma (Qt
// applications do so when they start). Builds such a locale in a folder of its own and
// selects it for numbers until destroyed; ready() is false when the system cannot build it.
// Windows has German among its own locales.
struct CommaDecimalLocale
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("comma-locale", {}, false);
    bool selected = false;

    CommaDecimalLocale()
    {
       #if JUCE_WINDOWS
        selected = std::setlocale (LC_NUMERIC, "German_Germany.1252") != nullptr
                || std::setlocale (LC_NUMERIC, "de-DE") != nullptr;
       #else
        folder.createDirectory();
        juce::ChildProcess localedef;
        if (! localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                                   folder.getChildFile ("de_DE.UTF-8").getFullPathName() }))
            return;
        localedef.waitForProcessToFinish (60000);

        ::setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        selected = std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr;
       #endif
    }

    ~CommaDecimalLocale()
    {
        std::setlocale (LC_NUMERIC, "C");
       #if ! JUCE_WINDOWS
        ::unsetenv ("LOCPATH");
        folder.deleteRecursively();
       #endif
    }

    bool ready() const { return selected && std::localeconv()->decimal_point[0] == ','; }
};
