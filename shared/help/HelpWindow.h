#pragma once

#include "shared/help/HelpPanel.h"
#include "shared/help/NoActivateWindow.h"

// The small separate window that shows an editor's HelpPanel. It has a framework-drawn title
// bar with a close button (which only hides it), no border and no resizer, and it never takes
// activation or keyboard focus from the host (see NoActivateWindow).
//
// The editor creates it on the first press of its "?" button and keeps it until the editor is
// destroyed; the window shows the panel without owning it. Typical "?" action:
//     if (helpWindow == nullptr) helpWindow = std::make_unique<HelpWindow> (helpPanel);
//     else if (helpWindow->isVisible()) { helpWindow->setVisible (false); return; }
//     helpPanel.setTooltipsState (...); helpPanel.setVisible (true);
//     helpWindow->showBeside (*this, false);
//     helpWindow->setLanguage (...);
class HelpWindow : public NoActivateWindow
{
public:
    static constexpr int panelWidth = 340;
    static constexpr int panelHeight = 400;
    static constexpr int gapToEditor = 4;

    // Shows the panel as content (not owned), gives it its 340 x 400 size, sizes the window to
    // it plus the title bar and puts the window, still hidden, on the desktop.
    explicit HelpWindow (HelpPanel& panel);
    ~HelpWindow() override;

    // The window's title: "Ayuda" in Spanish, else "Help".
    void setLanguage (bool spanish);

    // Where a window of the given size goes beside an editor window with the given screen bounds,
    // on the display whose user area (without task bars and panels) is given: 4 px to the
    // editor's left, vertically centred on it (truncated); on its right instead when it does not
    // fit on the left within that area; and then moved into the area as far as its size allows.
    static juce::Rectangle<int> placementBeside (juce::Rectangle<int> editorScreenBounds, int width, int height,
                                                 juce::Rectangle<int> userArea) noexcept;

    // Places the window beside the top-level window of the given editor, within the user area of
    // the display that shows most of it, shows it and brings it to the front. Asking for focus
    // (askForFocus) lets the platform move keyboard focus to it.
    void showBeside (juce::Component& editor, bool askForFocus);

    void closeButtonPressed() override;
    juce::BorderSize<int> getBorderThickness() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpWindow)
};
