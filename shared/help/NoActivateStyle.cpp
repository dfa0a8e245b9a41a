// The platform layer behind applyNoActivateStyle. On Linux it talks to the X server through
// JUCE's own display connection and its table of X functions, so the requests are ordered with
// the ones JUCE sends for the same window. The X headers come in through JUCE's module header
// and define macros that clash with ordinary names: keep this file to itself.
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shared/help/NoActivateStyle.h"

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace
{
    void* nativeHandleOf (juce::Component& component)
    {
        if (auto* peer = component.getPeer())
            return peer->getNativeHandle();

        return nullptr;
    }
}

#if JUCE_WINDOWS

void applyNoActivateStyle (juce::Component& component)
{
    if (auto* hwnd = static_cast<HWND> (nativeHandleOf (component)))
    {
        const auto style = GetWindowLongPtrW (hwnd, GWL_EXSTYLE);

        if ((style & WS_EX_NOACTIVATE) == 0)
            SetWindowLongPtrW (hwnd, GWL_EXSTYLE, style | WS_EX_NOACTIVATE);
    }
}

#elif JUCE_LINUX || JUCE_BSD

void applyNoActivateStyle (juce::Component& component)
{
    const auto window = (::Window) (juce::pointer_sized_uint) nativeHandleOf (component);

    if (window == 0)
        return;

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    // Keep whatever else the hints carry (icon, initial state); only the input field changes.
    auto* hints = x->xGetWMHints (display, window);

    if (hints == nullptr)
        hints = x->xAllocWMHints();

    if (hints == nullptr)
        return;

    if ((hints->flags & InputHint) == 0 || hints->input != False)
    {
        hints->flags |= InputHint;
        hints->input = False;
        x->xSetWMHints (display, window, hints);
        x->xFlush (display);
    }

    x->xFree (hints);
}

#else

void applyNoActivateStyle (juce::Component&) {}

#endif
