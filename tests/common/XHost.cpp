// The test's stand-in host on the X server: its own connection, its windows, XTEST input.
#include "common/XHost.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <thread>
#include <vector>

// Passed to posix_spawnp so the window manager inherits the test's environment, DISPLAY included,
// and connects to the same X server.
extern char** environ;

namespace
{
    // One connection per process, opened on first use from DISPLAY and kept for the rest of the
    // run; it is null when no X server can be reached. Being separate from JUCE's, it makes the
    // framework see these windows as another client's.
    Display* display()
    {
        static Display* d = XOpenDisplay (nullptr);
        return d;
    }

    // XSync sends every buffered request and waits until the server has handled them, so the next
    // query sees their effect and any X error has reached the handler.
    void settle()
    {
        XSync (display(), False);
    }

    // Returns 0 when the query fails, for instance once the window is gone; the child list is only
    // freed, since just the parent is wanted.
    Window parentOf (Window w)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (! XQueryTree (display(), w, &root, &parent, &children, &count))
            return 0;

        if (children != nullptr)
            XFree (children);

        return parent;
    }

    void key (KeySym sym, bool shift)
    {
        auto* d = display();
        const auto code = XKeysymToKeycode (d, sym);

        // A keycode of 0 means no key in the current keymap produces the keysym, so nothing is
        // sent.
        if (code == 0)
            return;

        const auto shiftCode = XKeysymToKeycode (d, XK_Shift_L);

        if (shift)
            XTestFakeKeyEvent (d, shiftCode, True, CurrentTime);

        XTestFakeKeyEvent (d, code, True, CurrentTime);
        XTestFakeKeyEvent (d, code, False, CurrentTime);

        if (shift)
            XTestFakeKeyEvent (d, shiftCode, False, CurrentTime);

        settle();
    }
}

namespace xhost
{
    namespace
    {
        // Viewable before anything is embedded in it or given the focus (a window manager maps
        // a window in its own time).
        void waitUntilViewable (Window w)
        {
            // Polls up to 1000 times, 5 ms apart (about five seconds), and returns quietly if the
            // window never becomes viewable.
            for (int i = 0; i < 1000; ++i)
            {
                XWindowAttributes attributes {};

                if (XGetWindowAttributes (display(), w, &attributes) && attributes.map_state == IsViewable)
                    return;

                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        }

        // Placed where asked, also under a window manager.
        void setPosition (Window w, int x, int y)
        {
            XSizeHints hints {};
            // USPosition marks the position as the user's choice, which a window manager keeps
            // instead of placing the window itself; XMoveWindow covers the unmanaged case.
            hints.flags = USPosition | PPosition;
            hints.x = x;
            hints.y = y;
            XSetWMNormalHints (display(), w, &hints);
            XMoveWindow (display(), w, x, y);
        }
    }

    HostWindow::HostWindow (int x, int y, int width, int height)
    {
        auto* d = display();

        // Without a display the window id stays 0, and the destructor then destroys nothing.
        if (d == nullptr)
            return;

        const auto screen = DefaultScreen (d);
        const auto w = XCreateSimpleWindow (d, RootWindow (d, screen), x, y, (unsigned) width, (unsigned) height, 0,
                                            BlackPixel (d, screen), WhitePixel (d, screen));
        XStoreName (d, w, "Test host");
        setPosition (w, x, y);
        XMapWindow (d, w);
        window = (unsigned long long) w;
        waitUntilViewable (w);
    }

    HostWindow::~HostWindow()
    {
        if (window != 0)
        {
            XDestroyWindow (display(), (Window) window);
            settle();
        }
    }

    void HostWindow::takeFocus()
    {
        // RevertToParent hands the focus to the parent (here the root) if this window stops being
        // viewable.
        XSetInputFocus (display(), (Window) window, RevertToParent, CurrentTime);
        settle();
    }

    void HostWindow::hide()
    {
        XUnmapWindow (display(), (Window) window);
        settle();
    }

    void HostWindow::show (int x, int y)
    {
        setPosition ((Window) window, x, y);
        XMapWindow (display(), (Window) window);
        // No explicit settle is needed: each XGetWindowAttributes in the wait is a round trip that
        // flushes the map request.
        waitUntilViewable ((Window) window);
    }

    unsigned long long focusedWindow()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus (display(), &focus, &revert);
        return (unsigned long long) focus;
    }

    bool isWithin (unsigned long long window, unsigned long long ancestor)
    {
        // XGetInputFocus can report None (0) or PointerRoot (1), and the root's parent is None, so
        // the walk stops at any of them.
        for (auto w = (Window) window; w > PointerRoot; w = parentOf (w))
            if (w == (Window) ancestor)
                return true;

        return false;
    }

    void movePointer (int x, int y)
    {
        // Screen -1 means the screen the pointer is on now.
        XTestFakeMotionEvent (display(), -1, x, y, CurrentTime);
        settle();
    }

    void click (int x, int y)
    {
        movePointer (x, y);
        XTestFakeButtonEvent (display(), 1, True, CurrentTime);
        XTestFakeButtonEvent (display(), 1, False, CurrentTime);
        settle();
    }

    void doubleClick (int x, int y)
    {
        click (x, y);
        // The second press and release follow at once after the first click has been processed,
        // with no move in between.
        XTestFakeButtonEvent (display(), 1, True, CurrentTime);
        XTestFakeButtonEvent (display(), 1, False, CurrentTime);
        settle();
    }

    void type (const char* text)
    {
        for (auto* c = text; *c != 0; ++c)
        {
            const char name[2] = { *c, 0 };
            // XStringToKeysym takes keysym names, which for letters and digits are the characters
            // themselves; '.' and '-' have longer names ("period", "minus"), so they are mapped
            // here.
            const auto sym = *c == '.' ? XK_period : *c == '-' ? XK_minus : XStringToKeysym (name);
            key (sym, false);
        }
    }

    void pressKey (const char* keyName)
    {
        key (XStringToKeysym (keyName), false);
    }

    unsigned long long frameOf (unsigned long long window)
    {
        const auto root = DefaultRootWindow (display());
        auto w = (Window) window;

        // Climbs until the next parent is the root: the last window reached is the root's child
        // holding the window, which is the manager's frame or, unmanaged, the window itself.
        for (auto parent = parentOf (w); parent != 0 && parent != root; parent = parentOf (w))
            w = parent;

        return (unsigned long long) w;
    }

    bool isStackedAbove (unsigned long long a, unsigned long long b)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (! XQueryTree (display(), DefaultRootWindow (display()), &root, &parent, &children, &count))
            return false;

        // Bottom to top.
        const std::vector<Window> order (children, children + count);
        // XQueryTree lists the root's children bottom to top, so a larger index means higher in
        // the stack; the list is copied before Xlib's copy is freed.
        XFree (children);

        int indexA = -1, indexB = -1;

        for (int i = 0; i < (int) order.size(); ++i)
        {
            if (order[(size_t) i] == (Window) frameOf (a)) indexA = i;
            if (order[(size_t) i] == (Window) frameOf (b)) indexB = i;
        }

        // Example: order {desktop, frame of b, frame of a} gives indexA 2 and indexB 1, so true;
        // false when either frame is not a child of the root.
        return indexA >= 0 && indexB >= 0 && indexA > indexB;
    }

    namespace
    {
        // A window's _NET_SUPPORTING_WM_CHECK (0 when it has none, or is gone).
        Window checkWindowNamedBy (Window w)
        {
            auto* d = display();
            const auto atom = XInternAtom (d, "_NET_SUPPORTING_WM_CHECK", False);
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            Window result = 0;

            // Asks for one 32-bit unit of type WINDOW; a missing property or another type yields
            // no data or a count of 0, leaving the result 0.
            if (XGetWindowProperty (d, w, atom, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data) == Success && data != nullptr)
            {
                if (count == 1)
                    result = *reinterpret_cast<Window*> (data);
                XFree (data);
            }

            return result;
        }

        // The window manager's check window, as it announces itself on the root and on the check
        // window itself (0 when none: a window manager that has ended leaves the root's
        // announcement behind).
        Window supportingWindowManager()
        {
            const auto w = checkWindowNamedBy (DefaultRootWindow (display()));
            // A live manager's check window names itself; a stale announcement points at a
            // destroyed window, whose own read yields nothing, so 0 is returned.
            return w != 0 && checkWindowNamedBy (w) == w ? w : 0;
        }
    }

    WindowManager::WindowManager()
    {
        // When a manager already runs, nothing is spawned: pid stays -1, running() reports false
        // and the destructor signals nothing.
        if (display() == nullptr || supportingWindowManager() != 0)
            return;

        char program[] = "openbox";
        char* argv[] = { program, nullptr };

        // posix_spawnp searches PATH for the program; on failure pid is reset so the destructor
        // skips it.
        if (posix_spawnp (&pid, program, nullptr, nullptr, argv, environ) != 0)
        {
            pid = -1;
            return;
        }

        // Waits up to 500 × 10 ms, five seconds, for the announcement.
        for (int i = 0; i < 500 && supportingWindowManager() == 0; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        // Running once it manages a window. It announces itself a little before it does, and a
        // window mapped while it starts up may go unnoticed: the probe asks again until it is
        // (without waiting for the first request to be answered, which may never be).
        auto* d = display();
        const auto probe = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 10, 10, 0, 0, 0);

        for (int i = 0; i < 500 && ! started; ++i)
        {
            XMapWindow (d, probe);
            settle();
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            // The probe counts as managed once it has been reparented into a frame, so frameOf no
            // longer returns the probe itself.
            started = frameOf ((unsigned long long) probe) != (unsigned long long) probe;
        }

        XDestroyWindow (d, probe);
        settle();
    }

    WindowManager::~WindowManager()
    {
        // Only a manager this object spawned is stopped.
        if (pid <= 0)
            return;

        kill (pid, SIGTERM);
        // Reaping the child means it has really exited before the root's announcement is checked.
        waitpid (pid, nullptr, 0);

        // Gone from the root before the next test looks at the display.
        for (int i = 0; i < 200 && supportingWindowManager() != 0; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    void activate (unsigned long long window)
    {
        auto* d = display();
        XEvent e {};
        e.xclient.type = ClientMessage;
        e.xclient.window = (Window) window;
        e.xclient.message_type = XInternAtom (d, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;   // from an application, as a click into it
        e.xclient.data.l[1] = CurrentTime;
        // Sent to the root with the substructure masks, the path on which a window manager
        // receives client requests.
        XSendEvent (d, DefaultRootWindow (d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        settle();
    }
}
