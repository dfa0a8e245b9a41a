#pragma once

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdlib>

// A host may switch the C library's numbers to a locale whose decimal mark is a comma (Qt
// applications do so when they start). Builds such a locale in a folder of its own and
// selects it for numbers until destroyed; ready() is false when the system cannot build it.
struct CommaDecimalLocale
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("comma-locale", {}, false);
    bool selected = false;

    CommaDecimalLocale()
    {
        folder.createDirectory();
        juce::ChildProcess localedef;
        if (! localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                                   folder.getChildFile ("de_DE.UTF-8").getFullPathName() }))
            return;
        localedef.waitForProcessToFinish (60000);

        ::setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        selected = std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }

    ~CommaDecimalLocale()
    {
        std::setlocale (LC_NUMERIC, "C");
        ::unsetenv ("LOCPATH");
        folder.deleteRecursively();
    }

    bool ready() const { return selected && std::localeconv()->decimal_point[0] == ','; }
};
