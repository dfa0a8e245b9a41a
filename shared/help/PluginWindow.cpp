// The platform layer behind PluginWindow. On Linux it asks the X server through JUCE's own
// display connection and its table of X functions. The X headers come in through JUCE's module
// header and define macros that clash with ordinary names: keep this file to itself.
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shared/help/PluginWindow.h"

namespace PluginWindow
{
   #if JUCE_LINUX || JUCE_BSD

    namespace
    {
        // The native window of the editor's top-level component, and the display, or nothing.
        std::pair<::Display*, ::Window> nativeWindowOf (juce::Component& editor)
        {
            auto* peer = editor.getTopLevelComponent()->getPeer();
            auto* display = juce::XWindowSystem::getInstance()->getDisplay();

            if (peer == nullptr || display == nullptr)
                return { nullptr, 0 };

            return { display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() };
        }
    }

    juce::Rectangle<int> screenBounds (juce::Component& editor)
    {
        auto* top = editor.getTopLevelComponent();
        const auto [display, window] = nativeWindowOf (editor);

        if (window == 0)
            return top->getScreenBounds();

        auto* x = juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        const auto root = x->xRootWindow (display, x->xDefaultScreen (display));
        int rootX = 0, rootY = 0;
        ::Window child = 0;

        if (! x->xTranslateCoordinates (display, window, root, 0, 0, &rootX, &rootY, &child))
            return top->getScreenBounds();

        const auto position = juce::Desktop::getInstance().getDisplays().physicalToLogical (juce::Point<int> (rootX, rootY));
        return top->getLocalBounds().withPosition (position);
    }

   #else

    juce::Rectangle<int> screenBounds (juce::Component& editor)
    {
        return editor.getTopLevelComponent()->getScreenBounds();
    }

   #endif
}
