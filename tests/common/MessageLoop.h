#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testloop
{
    // Runs JUCE's message loop for up to the given time, in short slices, until the condition
    // holds (or for the whole time when there is none). Returns the condition's last answer.
    inline bool run (int milliseconds, const std::function<bool()>& until = {})
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            if (until && until())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }

        return until ? until() : true;
    }
}
