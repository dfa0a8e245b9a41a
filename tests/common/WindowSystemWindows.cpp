// The window-system helpers of the window tests on Windows: nothing to tolerate, a desktop is
// always there, and the no-activate behaviour is the WS_EX_NOACTIVATE extended style.
#include "common/TolerantXErrors.h"

#include <windows.h>

namespace xtest
{
    void installTolerantErrorHandler() {}

    bool displayAvailable()
    {
        return true;
    }

    int noActivateFlagOf (unsigned long long window)
    {
        const auto hwnd = reinterpret_cast<HWND> (static_cast<ULONG_PTR> (window));

        if (hwnd == nullptr || ! IsWindow (hwnd))
            return -1;

        return (GetWindowLongPtrW (hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0 ? 1 : 0;
    }

    void bringToForeground (unsigned long long window)
    {
        SetForegroundWindow (reinterpret_cast<HWND> (static_cast<ULONG_PTR> (window)));
    }

    ShownWindow shownWindow (unsigned long long window)
    {
        const auto hwnd = reinterpret_cast<HWND> (static_cast<ULONG_PTR> (window));
        RECT r {};

        if (hwnd == nullptr || ! IsWindowVisible (hwnd) || ! GetWindowRect (hwnd, &r))
            return {};

        return { true, (int) r.left, (int) r.top };
    }

    unsigned long long transientParentOf (unsigned long long window)
    {
        const auto hwnd = reinterpret_cast<HWND> (static_cast<ULONG_PTR> (window));
        return hwnd != nullptr ? (unsigned long long) reinterpret_cast<ULONG_PTR> (GetWindow (hwnd, GW_OWNER)) : 0;
    }
}
