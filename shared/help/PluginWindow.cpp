// The platform layer behind PluginWindow. On Linux it asks the X server through JUCE's own
// display connection and its table of X functions. The X headers come in through JUCE's module
// header and define macros that clash with ordinary names: keep this file to itself.
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shared/help/PluginWindow.h"

namespace PluginWindow
{
    juce::Rectangle<int> placementBeside (juce::Rectangle<int> plugin, int width, int height,
                                          juce::Rectangle<int> area, Side preferred) noexcept
    {
        const int left = plugin.getX() - width - gapToPlugin;
        const int right = plugin.getRight() + gapToPlugin;
        const bool roomLeft = left >= area.getX();
        const bool roomRight = right + width <= area.getRight();

        int x = preferred == Side::left ? (! roomLeft && roomRight ? right : left)
                                        : (! roomRight && roomLeft ? left : right);
        int y = plugin.getY() + (plugin.getHeight() - height) / 2;

        // The far edges first: a window larger than the area keeps its title bar in view.
        x = juce::jmax (area.getX(), juce::jmin (x, area.getRight() - width));
        y = juce::jmax (area.getY(), juce::jmin (y, area.getBottom() - height));
        return { x, y, width, height };
    }

    void placeBeside (juce::Component& window, juce::Component& editor, Side preferred)
    {
        const auto plugin = screenBounds (editor);
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (plugin);
        const int w = window.getWidth(), h = window.getHeight();

        // Without a display to go by, the place beside the plug-in window stands as it is.
        const auto area = display != nullptr ? display->userArea : plugin.expanded (w + gapToPlugin, h);

        window.setBounds (placementBeside (plugin, w, h, area, preferred));
    }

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
