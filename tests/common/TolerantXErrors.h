#pragma once

#include <string>
#include <vector>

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

    // Whether and where the window system shows a native window: X11 viewable (it and every
    // window above it mapped), its top-left corner on the root, asked through the test's own
    // connection; Windows visible, the top-left corner of its window rectangle.
    struct ShownWindow
    {
        bool shown = false;
        int x = 0, y = 0;
    };
    ShownWindow shownWindow (unsigned long long window);

    // The window that a native window is kept above: X11 its WM_TRANSIENT_FOR, Windows its owner
    // (0 when none).
    unsigned long long transientParentOf (unsigned long long window);

   #if ! defined (_WIN32)
    //==============================================================================
    // X11 only.

    // One X error as the process's error handler received it, with the connection it came from.
    struct XErrorRecord
    {
        const void* display;
        int errorCode, requestCode;
        unsigned long resource;
    };

    // While one of these lives, the X errors of every connection of the process are kept as
    // well as logged (Xlib's error handler is the process's, whichever library's connection
    // raised the error).
    class ScopedXErrorLog
    {
    public:
        ScopedXErrorLog();
        ~ScopedXErrorLog();

        std::vector<XErrorRecord> errors() const;

        ScopedXErrorLog (const ScopedXErrorLog&) = delete;
        ScopedXErrorLog& operator= (const ScopedXErrorLog&) = delete;
    };

    // A request code's name as Xlib knows it ("X_QueryTree").
    std::string requestName (int requestCode);

    // Destroys a window, with all its subwindows, through the test's own connection, as another
    // client would, and returns once the server has done it.
    void destroyWindow (unsigned long long window);
   #endif
}
