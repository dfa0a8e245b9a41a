#pragma once

#include "shared/widgets/OnScreen.h"

#include <juce_core/juce_core.h>

#include <functional>

// For the tests of a component that is not on screen: time passes (the thread sleeps, no
// message loop runs), then one tick comes. That tick stands for the 16 ms steps of the time
// since the tick before, which the test knows only within these bounds.
struct StepsBetween
{
    int least = 0, most = 0;
};

inline StepsBetween tickAfterWaiting (int milliseconds, const std::function<void()>& tick)
{
    const auto from = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (milliseconds);
    tick();
    const auto to = juce::Time::getMillisecondCounterHiRes();
    return { milliseconds / OnScreenPace::stepMs, (int) ((to - from) / OnScreenPace::stepMs) + 1 };
}
