#include "wendrax/editor/EditorCompanion.h"

#include "shared/widgets/OnScreen.h"

namespace
{
    // How soon the window follows its editor off and back onto the screen.
    constexpr int lookIntervalMs = 200;
}

EditorCompanion::EditorCompanion (juce::Component& e, std::function<void()> s)
    : editor (e), show (std::move (s))
{
}

EditorCompanion::~EditorCompanion()
{
    stopTimer();
}

void EditorCompanion::open (NoActivateWindow& w)
{
    window = &w;

    // Never shown before the editor is on screen: a window shown and hidden again at once may be
    // mapped by a window manager after it was hidden, and stay.
    if (isOnScreen (editor))
        show();
    else if (w.isVisible())
        w.setVisible (false);

    startTimer (lookIntervalMs);
}

void EditorCompanion::close()
{
    stopTimer();

    if (window != nullptr && window->isVisible())
        window->setVisible (false);

    window = nullptr;
}

bool EditorCompanion::isOpen() const noexcept
{
    return window != nullptr;
}

void EditorCompanion::timerCallback()
{
    if (window == nullptr)
    {
        stopTimer();
        return;
    }

    const bool editorShown = isOnScreen (editor);

    if (editorShown && ! window->isVisible())
        show();
    else if (! editorShown && window->isVisible())
        window->setVisible (false);
}
