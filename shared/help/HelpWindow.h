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
//     helpWindow->showFor (*this, PluginWindow::Side::left);
//     helpWindow->setLanguage (...);
class HelpWindow : public NoActivateWindow
{
public:
    static constexpr int panelWidth = 340;
    static constexpr int panelHeight = 400;

    // Shows the panel as content (not owned), gives it its 340 x 400 size, sizes the window to
    // it plus the title bar and puts the window, still hidden, on the desktop.
    explicit HelpWindow (HelpPanel& panel);
    ~HelpWindow() override;

    // The window's title: "Ayuda" in Spanish, else "Help".
    void setLanguage (bool spanish);

    void closeButtonPressed() override;
    juce::BorderSize<int> getBorderThickness() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpWindow)
};
