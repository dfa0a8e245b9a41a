#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

// True when this Windows program runs under Wine (its ntdll exports wine_get_version). Tests
// that see Wine differ from Windows say so and check what Wine can show.
inline bool runningUnderWine()
{
   #if JUCE_WINDOWS
    if (auto* ntdll = ::GetModuleHandleW (L"ntdll.dll"))
        return ::GetProcAddress (ntdll, "wine_get_version") != nullptr;
   #endif
    return false;
}
