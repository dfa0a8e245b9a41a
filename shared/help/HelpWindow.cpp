#include "shared/help/HelpWindow.h"

#include "shared/help/PluginWindow.h"

HelpWindow::HelpWindow (HelpPanel& panel)
    : NoActivateWindow ("Help", juce::Colour (0xff191919), juce::DocumentWindow::closeButton)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);

    // The panel has its size before the window, which fits itself to it, takes it.
    panel.setBounds (0, 0, panelWidth, panelHeight);
    setContentNonOwned (&panel, true);
    setSize (panelWidth, panelHeight + getTitleBarHeight());

    // Only now are the style flags of the derived classes in place for the native window.
    addToDesktop();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::setLanguage (bool spanish)
{
    setName (spanish ? "Ayuda" : "Help");
}

juce::Rectangle<int> HelpWindow::placementBeside (juce::Rectangle<int> editor, int width, int height,
                                                  juce::Rectangle<int> area) noexcept
{
    const int left = editor.getX() - width - gapToEditor;
    const int right = editor.getRight() + gapToEditor;
    int x = (left < area.getX() && right + width <= area.getRight()) ? right : left;
    int y = editor.getY() + (editor.getHeight() - height) / 2;

    // The far edges first: a window larger than the area keeps its title bar in view.
    x = juce::jmax (area.getX(), juce::jmin (x, area.getRight() - width));
    y = juce::jmax (area.getY(), juce::jmin (y, area.getBottom() - height));
    return { x, y, width, height };
}

void HelpWindow::showBeside (juce::Component& editor, bool askForFocus)
{
    const auto plugin = PluginWindow::screenBounds (editor);
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (plugin);

    // Without a display to go by, the place beside the editor stands as it is.
    const auto area = display != nullptr ? display->userArea
                                         : plugin.expanded (getWidth() + gapToEditor, getHeight());

    setBounds (placementBeside (plugin, getWidth(), getHeight(), area));
    setVisible (true);
    toFront (askForFocus);
}

void HelpWindow::closeButtonPressed()
{
    setVisible (false);
}

juce::BorderSize<int> HelpWindow::getBorderThickness()
{
    // No frame around the content: the window is exactly the panel plus the title bar.
    return {};
}
