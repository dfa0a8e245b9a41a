#pragma once

// X access for the window tests, kept apart from JUCE's headers (the X headers' macros clash
// with JUCE names).
namespace xtest
{
    // Installs an X error handler that logs and carries on (JUCE installs one only in
    // stand-alone applications; without it an X error on a bare server ends the program).
    void installTolerantErrorHandler();

    // True when an X display can be opened.
    bool displayAvailable();

    // Reads the window's WM_HINTS through a connection of the test's own:
    // 1 = input hint present and False, 0 = input allowed or hint absent, -1 = no hints.
    int inputHintOf (unsigned long window);
}
