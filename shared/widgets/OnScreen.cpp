// The platform layer behind isOnScreen. On Linux it asks the X server through JUCE's own display
// connection and its table of X functions. The X headers come in through JUCE's module header
// and define macros that clash with ordinary names: keep this file to itself.
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shared/widgets/OnScreen.h"

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace
{
    // The component and every parent visible; the native window of the topmost, or null.
    juce::ComponentPeer* peerIfAllVisible (const juce::Component& component)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (! c->isVisible())
                return nullptr;

        return component.getPeer();
    }

   #if JUCE_LINUX || JUCE_BSD
    // The last answer of the X server, for the timers that ask within one tick (an editor and
    // its meters): kept for less than a tick.
    struct KeptAnswer
    {
        ::Window window = 0;
        juce::uint32 askedAt = 0;
        bool viewable = false;
    };

    constexpr juce::uint32 keepAnswerMs = 8;

    bool isViewable (::Window window)
    {
        static KeptAnswer kept;
        const auto now = juce::Time::getMillisecondCounter();

        if (kept.window == window && now - kept.askedAt < keepAnswerMs)
            return kept.viewable;

        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        if (display == nullptr)
            return false;

        XWindowAttributes attributes {};
        bool viewable = false;
        {
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            viewable = juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) != 0
                    && attributes.map_state == IsViewable;
        }

        kept = { window, now, viewable };
        return viewable;
    }
   #endif
}

bool isOnScreen (const juce::Component& component)
{
    auto* peer = peerIfAllVisible (component);
    if (peer == nullptr)
        return false;

    auto* handle = peer->getNativeHandle();
    if (handle == nullptr)
        return ! peer->isMinimised();

   #if JUCE_WINDOWS
    const auto hwnd = static_cast<HWND> (handle);
    return IsWindowVisible (hwnd) != FALSE && IsIconic (GetAncestor (hwnd, GA_ROOT)) == FALSE;
   #elif JUCE_LINUX || JUCE_BSD
    return isViewable ((::Window) (juce::pointer_sized_uint) handle);
   #else
    return ! peer->isMinimised();
   #endif
}

bool onScreenForChanges (juce::Component& component, bool& wasOnScreen)
{
    const bool onScreen = isOnScreen (component);
    if (onScreen && ! wasOnScreen)
        component.repaint();

    wasOnScreen = onScreen;
    return onScreen;
}

void repaintMoved (juce::Component& component, juce::Rectangle<int>& asked, juce::Rectangle<int> now)
{
    component.repaint (asked);
    component.repaint (now);
    asked = now;
}
