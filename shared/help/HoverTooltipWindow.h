#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's tooltip window (its look, placement and delay), whose tips also show while
// none of the plug-in's windows holds the keyboard focus.
//
// The framework shows a tip only while the process counts as in the foreground. On Linux that
// means one of the module's own windows has the keyboard focus, which a plug-in's view embedded
// in a host, or a tool window that never takes focus, does not have while the user merely
// hovers over it. There a tip shows for the component under the resting mouse, as Linux
// toolkits do; elsewhere the framework's rule stands. Either way no tip shows while a mouse
// button is down or a modal component blocks the one under the mouse.
class HoverTooltipWindow : public juce::TooltipWindow
{
public:
    HoverTooltipWindow (juce::Component* parent, int delayMs);

    juce::String getTipFor (juce::Component&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverTooltipWindow)
};
