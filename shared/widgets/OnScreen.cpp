// The platform layer behind isOnScreen. On Linux it asks the X server through JUCE's own display
// connection and its table of X functions. The X headers come in through JUCE's module header
// and define macros that clash with ordinary names: keep this file to itself.
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shared/widgets/OnScreen.h"

#include <utility>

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

//==============================================================================
OnScreenPace::OnScreenPace (juce::Component& c, juce::Timer& t, Clock clockToUse)
    : component (c), timer (t), clock (std::move (clockToUse))
{
}

void OnScreenPace::start()
{
    slowed = wakePending = false;
    ticksUntilCheck = ticksPerCheck;
    lastStepMs = clock();
    timer.startTimer (stepMs);
}

bool OnScreenPace::shown() const
{
    return component.getPeer() == nullptr || isOnScreen (component);
}

int OnScreenPace::tick()
{
    const double now = clock();
    int steps = 1;

    if (slowed)
    {
        // The whole steps since the last one; what is left over counts towards the next tick.
        const double owed = now - lastStepMs;
        steps = juce::jmax (1, (int) (owed / stepMs));
        lastStepMs = now - juce::jmax (0.0, owed - steps * stepMs);
    }
    else
    {
        lastStepMs = now;
    }

    const bool woken = std::exchange (wakePending, false);

    if (slowed || --ticksUntilCheck <= 0)
    {
        ticksUntilCheck = ticksPerCheck;
        const bool slow = ! shown();

        if (slow != slowed || woken)
            setPace (slow);
    }

    return steps;
}

void OnScreenPace::setPace (bool slow)
{
    const bool changed = slow != slowed;
    slowed = slow;
    timer.startTimer (slow ? hiddenMs : stepMs);

    if (changed && onScreenChanged != nullptr)
        onScreenChanged (! slow);
}

void OnScreenPace::painted()
{
    if (slowed && ! wakePending && timer.isTimerRunning())
    {
        wakePending = true;
        timer.startTimer (1);
    }
}
