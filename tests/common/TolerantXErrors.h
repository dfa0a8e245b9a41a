#pragma once

// Window-system access for the window tests, kept apart from JUCE's headers (the X headers'
// and windows.h's macros clash with JUCE names). X11 on Linux (TolerantXErrors.cpp), Win32 on
// Windows (WindowSystemWindows.cpp).
namespace xtest
{
    // Installs an X error handler that logs and carries on (JUCE installs one only in
    // stand-alone applications; without it an X error on a bare server ends the program).
    void installTolerantErrorHandler();

    // True when an X display can be opened.
    bool displayAvailable();

    // Whether the native window (a peer's native handle) is kept from taking activation:
    // X11: its WM_HINTS read through a connection of the test's own, input hint present and
    // False; Windows: WS_EX_NOACTIVATE in its extended style.
    // 1 = kept from activation, 0 = not, -1 = no such window or no hints.
    int noActivateFlagOf (unsigned long long window);

    // Makes the native window the one the user works in, as a host's window is. Windows: the
    // foreground window (Wine on a bare X server keeps its own desktop window there otherwise,
    // and JUCE shows tooltips only in the foreground process); X11: holding the input focus
    // already is that, so nothing is done.
    void bringToForeground (unsigned long long window);
}
