// The platform layer behind PluginWindow. On Linux it asks the X server through JUCE's own
// display connection and its table of X functions. The X headers come in through JUCE's module
// header and define macros that clash with ordinary names: keep this file to itself.
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shared/help/PluginWindow.h"

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace PluginWindow
{
    namespace
    {
        void* nativeHandleOf (juce::Component& component)
        {
            if (auto* peer = component.getPeer())
                return peer->getNativeHandle();

            return nullptr;
        }
    }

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
            auto* display = juce::XWindowSystem::getInstance()->getDisplay();
            const auto window = (::Window) (juce::pointer_sized_uint) nativeHandleOf (*editor.getTopLevelComponent());

            if (display == nullptr || window == 0)
                return { nullptr, 0 };

            return { display, window };
        }

        bool hasProperty (::Display* display, ::Window window, Atom property)
        {
            auto* x = juce::X11Symbols::getInstance();
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;

            const bool found = x->xGetWindowProperty (display, window, property, 0, 0, False, AnyPropertyType,
                                                      &type, &format, &count, &after, &data) == Success
                            && type != None;
            if (data != nullptr)
                x->xFree (data);

            return found;
        }

        // The client's top-level window that holds the given window: going up, the first one a
        // window manager marks as managed (WM_STATE), else the last one below the root (no window
        // manager, or a window it does not manage). Its frame is the window manager's own and no
        // place for a transient parent. 0 when the server knows no such window.
        ::Window topLevelHolding (::Display* display, ::Window window)
        {
            auto* x = juce::X11Symbols::getInstance();
            const auto wmState = x->xInternAtom (display, "WM_STATE", True);

            for (auto w = window;;)
            {
                ::Window root = 0, parent = 0, *children = nullptr;
                unsigned int count = 0;

                if (! x->xQueryTree (display, w, &root, &parent, &children, &count))
                    return 0;

                if (children != nullptr)
                    x->xFree (children);

                if ((wmState != None && hasProperty (display, w, wmState)) || parent == root || parent == 0)
                    return w;

                w = parent;
            }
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

    void setTransientParent (juce::Component& window, juce::Component* editor)
    {
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        const auto own = (::Window) (juce::pointer_sized_uint) nativeHandleOf (window);

        if (display == nullptr || own == 0)
            return;

        auto* x = juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        ::Window parent = 0;

        if (editor != nullptr)
            if (const auto held = nativeWindowOf (*editor).second; held != 0)
                parent = topLevelHolding (display, held);

        if (parent != 0 && parent != own)
            x->xChangeProperty (display, own, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*> (&parent), 1);
        else
            x->xDeleteProperty (display, own, XA_WM_TRANSIENT_FOR);

        x->xFlush (display);
    }

   #else

    juce::Rectangle<int> screenBounds (juce::Component& editor)
    {
        return editor.getTopLevelComponent()->getScreenBounds();
    }

    #if JUCE_WINDOWS

    void setTransientParent (juce::Component& window, juce::Component* editor)
    {
        auto* own = static_cast<HWND> (nativeHandleOf (window));

        if (own == nullptr)
            return;

        HWND owner = nullptr;

        if (editor != nullptr)
            if (auto* held = static_cast<HWND> (nativeHandleOf (*editor->getTopLevelComponent())))
                owner = GetAncestor (held, GA_ROOT);

        // The owner of a top-level window lives in the slot of its parent.
        SetWindowLongPtrW (own, GWLP_HWNDPARENT, (LONG_PTR) (owner != own ? owner : nullptr));
    }

    #else

    void setTransientParent (juce::Component&, juce::Component*) {}

    #endif
   #endif
}
