// The keyboard loan and its platform layer. On Linux it talks to the X server through JUCE's own
// display connection and its table of X functions, so the requests are ordered with the ones
// JUCE sends for the same windows. The X headers come in through JUCE's module header and define
// macros that clash with ordinary names: keep this file to itself.
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shared/widgets/KeyboardLoan.h"

namespace
{
    // The loans standing in this module, and where the focus was before the first of them: one
    // value editor opened while another is still closing hands the keyboard on, and only the
    // last loan to end gives it back. Message thread only.
    struct Lending
    {
        int loans = 0;
        bool hostKnown = false;
        unsigned long hostWindow = 0;
        int hostRevert = 0;
    };

    Lending lending;

   #if JUCE_LINUX || JUCE_BSD
    // Whether one of this module's windows (a view, a list that popped up from it) holds the
    // keyboard focus.
    bool moduleHasFocus()
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (juce::ComponentPeer::getPeer (i)->isFocused())
                return true;

        return false;
    }

    int ignoreError (::Display*, XErrorEvent*)
    {
        return 0;
    }

    ::Window currentFocus (::Display* display, int& revert)
    {
        ::Window focus = None;
        juce::X11Symbols::getInstance()->xGetInputFocus (display, &focus, &revert);
        return focus;
    }
   #endif
}

KeyboardLoan::~KeyboardLoan()
{
    end();
}

void KeyboardLoan::begin (juce::Component& entry, std::function<bool()> lastsFn)
{
    if (! active)
    {
        active = true;

        if (lending.loans++ == 0)
        {
            lending.hostKnown = false;

           #if JUCE_LINUX || JUCE_BSD
            if (auto* display = juce::XWindowSystem::getInstance()->getDisplay(); display != nullptr && ! moduleHasFocus())
            {
                juce::XWindowSystemUtilities::ScopedXLock xLock;
                lending.hostWindow = (unsigned long) currentFocus (display, lending.hostRevert);
                lending.hostKnown = true;
            }
           #endif
        }
    }

    lasts = std::move (lastsFn);

    if (entry.getWantsKeyboardFocus())
        entry.grabKeyboardFocus();
    else if (auto* peer = entry.getPeer())
        peer->grabFocus();

    if (lasts)
        startTimer (50);
    else
        stopTimer();
}

void KeyboardLoan::end()
{
    stopTimer();
    lasts = nullptr;

    if (! active)
        return;

    active = false;

    if (--lending.loans > 0 || ! lending.hostKnown)
        return;

   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    // Given back only while the module holds the focus, or nobody does (it fell back to the root
    // when a window of ours that held it went away); the user may have put it elsewhere.
    int revert = 0;
    const auto focus = currentFocus (display, revert);
    const auto root = x->xRootWindow (display, x->xDefaultScreen (display));

    if (focus != None && focus != PointerRoot && focus != root && ! moduleHasFocus())
        return;

    // Xlib's error handler belongs to the process (inside a host it is the host's, and some end
    // the process on any error): ours stands only while this request is answered, so a window
    // that went away meanwhile changes nothing.
    x->xSync (display, False);
    const auto previous = x->xSetErrorHandler (ignoreError);
    x->xSetInputFocus (display, (::Window) lending.hostWindow, lending.hostRevert, CurrentTime);
    x->xSync (display, False);
    x->xSetErrorHandler (previous);
   #endif
}

void KeyboardLoan::timerCallback()
{
    if (! lasts || ! lasts())
        end();
}
