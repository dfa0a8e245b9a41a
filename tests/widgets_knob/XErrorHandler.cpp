// A tolerant X error handler: a bare virtual X server answers some of the framework's requests
// with errors (BadAtom and the like) that would otherwise end the test program.
#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    struct Installer
    {
        Installer() { XSetErrorHandler (ignoreXError); }
    } installer;
}
