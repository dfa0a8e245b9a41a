#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Typing into a plug-in's view borrows the keyboard from the host, and gives it back.
//
// A click into a view leaves the keyboard focus with the host (on Linux the framework is
// patched so that it does, cmake/patches/juce_gui_basics.patch). Text entry takes the focus
// while it lasts: begin() remembers where the focus is and hands it to the entry; end() gives it
// back there, unless the user has meanwhile put it elsewhere. While loans overlap (one value
// editor opened as another closes) the keyboard goes back only when the last one ends. A loan
// still standing ends with its owner. Message thread only.
//
// Linux (X11): the platform's input focus, read and set through the framework's own display
// connection; a window that went away in the meantime is caught and then nothing changes.
// Elsewhere the platform's rules stand: the entry takes the focus and nothing is given back.
class KeyboardLoan : private juce::Timer
{
public:
    KeyboardLoan() = default;
    ~KeyboardLoan() override;

    // Remembers where the keyboard focus is (unless a window of the module holds it already) and
    // gives it to the entry or, when the entry takes no focus itself (a list that pops up over
    // it), to the window it lies in. With `lasts`, the loan ends by itself once that answers
    // false (asked every 50 ms).
    void begin (juce::Component& entry, std::function<bool()> lasts = {});

    // Gives the focus back where it was, if it is still with the module (or with nobody).
    void end();

private:
    void timerCallback() override;

    std::function<bool()> lasts;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (KeyboardLoan)
};
