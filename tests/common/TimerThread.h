#pragma once

#include "common/MessageLoop.h"

#include <juce_core/juce_core.h>

#include <fstream>
#include <string>

// JUCE's timer thread as Linux counts it (X11 test programs only): each firing of a timer wakes
// it at least once, and without any timer it still wakes every 100 ms.
namespace timerthread
{
    constexpr int idleWakeUpsPerSecond = 10;

    // With an editor hidden by its host: the thread's own 10, and firings of a few timers a
    // second (the editor's and its windows', four each; the framework's mouse poll while a text
    // editor exists, ten; the parameter tree's flush, two), each waking it two or three times.
    // Timers at 16 ms would wake it some 170 times a second each.
    constexpr double hiddenWakeUpsAtMost = 100.0;

    // How often the thread has gone to sleep and woken up so far (-1: no such thread).
    inline long switches()
    {
        const juce::File tasks ("/proc/self/task");
        for (const auto& task : tasks.findChildFiles (juce::File::findDirectories, false))
        {
            if (task.getChildFile ("comm").loadFileAsString().trim() != "JUCE Timer")
                continue;

            long n = 0;
            std::ifstream status (task.getChildFile ("status").getFullPathName().toStdString());
            for (std::string line; std::getline (status, line);)
                if (line.find ("ctxt_switches:") != std::string::npos)
                    n += std::stol (line.substr (line.find (':') + 1));
            return n;
        }

        return -1;
    }

    // Its wake-ups per second while the message loop runs for the given time.
    inline double wakeUpsPerSecond (int milliseconds)
    {
        const auto before = switches();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        testloop::run (milliseconds);
        return (double) (switches() - before) * 1000.0 / (juce::Time::getMillisecondCounterHiRes() - start);
    }
}
