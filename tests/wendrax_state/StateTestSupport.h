#pragma once

#include "wendrax/processor/WendraxAudioProcessor.h"

#include <functional>
#include <memory>
#include <string>

namespace StateTest
{
    // The saved state of a processor.
    juce::MemoryBlock saveState (WendraxAudioProcessor& p);

    // A blob in the host's framing (StateBlobs.h) whose declared length counts the text alone,
    // not the zero byte after it.
    juce::MemoryBlock frameText (const juce::String& xmlText);
    juce::MemoryBlock frameXml (const juce::XmlElement& xml);

    // The XML of a saved state (unscreened: only for blobs the processor wrote itself).
    std::unique_ptr<juce::XmlElement> parseState (const juce::MemoryBlock& blob);

    // The result of running a function in a forked child.
    struct ChildResult
    {
        bool finished = false;      // exited by itself within the time limit
        int exitCode = -1;
        int signal = 0;             // the signal that ended it, if any
        bool timedOut = false;
        std::string message;        // what the child wrote before exiting
    };

    // Runs `body` in a forked child with a CPU and wall-clock limit and (outside sanitizer builds)
    // an address-space limit of `extraBytes` above the parent's current size. The child exits
    // with 0 when body returns an empty string, else with 1 after writing the string back.
    // The child never returns into the test framework and destroys nothing. On Windows (no
    // fork) the body runs in this process under the time limit only.
    ChildResult runContained (const std::function<std::string()>& body, int seconds, size_t extraBytes);
}
