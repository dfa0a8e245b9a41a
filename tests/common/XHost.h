#pragma once

// A host as the X server sees it, for the tests that embed an editor's view the way a Linux
// host does (X11 only; the X headers stay in XHost.cpp). Everything goes through a connection
// of the test's own, so the framework treats the host's windows as foreign ones, and the mouse
// and keyboard are driven through the XTEST extension, as a user's would be.
namespace xhost
{
    // A top-level window standing in for a host's window (a plug-in window or its main window),
    // mapped on construction; destroyed with the object.
    class HostWindow
    {
    public:
        HostWindow (int x, int y, int width, int height);
        ~HostWindow();

        unsigned long long id() const noexcept { return window; }

        // Takes the keyboard focus, as the host's window has it while the user works in it.
        void takeFocus();

        // Hides it, as a host hides a plug-in window; shows it again at a screen position.
        void hide();
        void show (int x, int y);

        HostWindow (const HostWindow&) = delete;
        HostWindow& operator= (const HostWindow&) = delete;

    private:
        unsigned long long window = 0;
    };

    // The window that has the keyboard focus now (0 when none).
    unsigned long long focusedWindow();

    // Whether `window` is `ancestor` or lies inside it.
    bool isWithin (unsigned long long window, unsigned long long ancestor);

    // The mouse moved to a screen point; a left click (press and release) there; two of them
    // as a double click.
    void movePointer (int x, int y);
    void click (int x, int y);
    void doubleClick (int x, int y);

    // Keys pressed and released: printable ASCII text, or one key by its X name ("Return").
    void type (const char* text);
    void pressKey (const char* keyName);

    // A window manager (openbox) running on the display while the object lives; its
    // configuration is the distribution's. running() tells whether it took over the display.
    class WindowManager
    {
    public:
        WindowManager();
        ~WindowManager();

        bool running() const noexcept { return started; }

        WindowManager (const WindowManager&) = delete;
        WindowManager& operator= (const WindowManager&) = delete;

    private:
        int pid = -1;
        bool started = false;
    };

    // Activates a top-level window through the window manager, as a click into it does.
    void activate (unsigned long long window);

    // The window manager's top-level frame of a window (the window itself when unmanaged), and
    // whether frame `a` lies above frame `b` in the stacking order.
    unsigned long long frameOf (unsigned long long window);
    bool isStackedAbove (unsigned long long a, unsigned long long b);
}
