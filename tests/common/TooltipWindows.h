#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The tooltip windows a component holds among its children (an editor keeps one while its
// tooltips are on, else none), in the order of its children.
inline std::vector<juce::TooltipWindow*> tooltipWindowsOf (juce::Component& c)
{
    std::vector<juce::TooltipWindow*> found;
    for (auto* child : c.getChildren())
        if (auto* t = dynamic_cast<juce::TooltipWindow*> (child))
            found.push_back (t);
    return found;
}
