/*
 * On Linux and BSD, takes the tip straight from the component under the mouse, bypassing the
 * framework's foreground check. Other platforms defer to the framework.
 */
#include "shared/help/HoverTooltipWindow.h"

HoverTooltipWindow::HoverTooltipWindow (juce::Component* parent, int delayMs)
    : juce::TooltipWindow (parent, delayMs)
{
}

juce::String HoverTooltipWindow::getTipFor (juce::Component& c)
{
   #if JUCE_LINUX || JUCE_BSD
    // This repeats the framework's own refusals: no tip while a button is down or a modal
    // component blocks this one.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() || c.isCurrentlyBlockedByAnotherModalComponent())
        return {};

    if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
        return client->getTooltip();

    return {};
   #else
    return juce::TooltipWindow::getTipFor (c);
   #endif
}
