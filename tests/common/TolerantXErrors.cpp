// A tolerant X error handler for test programs that open windows: a bare virtual X server answers
// some of the framework's requests with errors (BadAtom and the like) that would otherwise end
// the program. Linking this file installs it when the program starts.
#include "common/TolerantXErrors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <initializer_list>
#include <mutex>

namespace
{
    // The errors kept while a ScopedXErrorLog lives.
    std::mutex logLock;
    std::vector<xtest::XErrorRecord>* keptErrors = nullptr;

    int tolerantHandler (Display* display, XErrorEvent* e)
    {
        std::fprintf (stderr, "X error ignored: code %d, request %d\n", (int) e->error_code, (int) e->request_code);

        const std::lock_guard<std::mutex> guard (logLock);
        if (keptErrors != nullptr)
            keptErrors->push_back ({ display, (int) e->error_code, (int) e->request_code, (unsigned long) e->resourceid });

        return 0;
    }

    Display* ownDisplay()
    {
        static Display* display = XOpenDisplay (nullptr);
        return display;
    }

    struct Installer
    {
        Installer()
        {
            XSetErrorHandler (tolerantHandler);

            // On a desktop a window manager created the extended window-manager atoms long before
            // any program started; on a bare virtual X server nobody has. JUCE looks some of them
            // up only once, when it opens its display, and without them never states a window's
            // type or state, also not once a test has started a window manager.
            if (auto* display = ownDisplay())
            {
                for (const char* name : { "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN",
                                          "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_TYPE",
                                          "_NET_WM_WINDOW_TYPE_NORMAL" })
                    XInternAtom (display, name, False);

                XSync (display, False);
            }
        }
    } installer;
}

namespace xtest
{
    void installTolerantErrorHandler()
    {
        XSetErrorHandler (tolerantHandler);
    }

    bool displayAvailable()
    {
        return ownDisplay() != nullptr;
    }

    int noActivateFlagOf (unsigned long long window)
    {
        auto* display = ownDisplay();

        if (display == nullptr)
            return -1;

        XSync (display, False);
        XWMHints* hints = XGetWMHints (display, (Window) window);

        if (hints == nullptr)
            return -1;

        const int result = ((hints->flags & InputHint) != 0 && hints->input == False) ? 1 : 0;
        XFree (hints);
        return result;
    }

    void bringToForeground (unsigned long long) {}

    ShownWindow shownWindow (unsigned long long window)
    {
        auto* display = ownDisplay();
        XWindowAttributes attributes {};

        if (display == nullptr || window == 0)
            return {};

        XSync (display, False);

        if (! XGetWindowAttributes (display, (Window) window, &attributes) || attributes.map_state != IsViewable)
            return {};

        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, (Window) window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { true, x, y };
    }

    unsigned long long transientParentOf (unsigned long long window)
    {
        auto* display = ownDisplay();
        Window parent = 0;

        if (display == nullptr || window == 0)
            return 0;

        XSync (display, False);
        return XGetTransientForHint (display, (Window) window, &parent) ? (unsigned long long) parent : 0;
    }

    ScopedXErrorLog::ScopedXErrorLog()
    {
        const std::lock_guard<std::mutex> guard (logLock);
        keptErrors = new std::vector<XErrorRecord>();
    }

    ScopedXErrorLog::~ScopedXErrorLog()
    {
        const std::lock_guard<std::mutex> guard (logLock);
        delete keptErrors;
        keptErrors = nullptr;
    }

    std::vector<XErrorRecord> ScopedXErrorLog::errors() const
    {
        const std::lock_guard<std::mutex> guard (logLock);
        return *keptErrors;
    }

    std::string requestName (int requestCode)
    {
        char name[64] = {};
        if (auto* display = ownDisplay())
            XGetErrorDatabaseText (display, "XRequest", std::to_string (requestCode).c_str(), "unknown", name, sizeof (name));
        return name;
    }

    void destroyWindow (unsigned long long window)
    {
        if (auto* display = ownDisplay())
        {
            XDestroyWindow (display, (Window) window);
            XSync (display, False);
        }
    }
}
