// A tolerant X error handler for test programs that open windows: a bare virtual X server answers
// some of the framework's requests with errors (BadAtom and the like) that would otherwise end
// the program. Linking this file installs it when the program starts.
#include "common/TolerantXErrors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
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

    struct Installer
    {
        Installer() { XSetErrorHandler (tolerantHandler); }
    } installer;

    Display* ownDisplay()
    {
        static Display* display = XOpenDisplay (nullptr);
        return display;
    }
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
