#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Whether a component can be seen at all: it and its parents are visible, it sits in a native
// window, and that window is on screen. Editors and meters ask before they repaint, so that an
// editor nobody can see paints nothing and prepares nothing to paint.
//
// A plug-in's window lives inside the host's: when a host hides a closed plug-in window (Ardour
// does) or the user minimises it, the framework still counts the editor as showing.
// Linux (X11): the native window must be viewable (it and every window above it mapped); the
// answer costs a round trip to the X server, so it is kept for the rest of a 16 ms tick.
// Windows: the native window and every window above it visible, and its top-level window not
// minimised. A peer without a native window answers through the framework (isShowing).
// Message thread only.
bool isOnScreen (const juce::Component& component);

// For a component that repaints only what changed, and only while it is on screen: whether it
// is on screen now. Back there after a change that was not shown (wasOnScreen false), its window
// may show any state between, so the whole component is repainted once. The answer is kept in
// wasOnScreen. Message thread only.
bool onScreenForChanges (juce::Component& component, bool& wasOnScreen);

// Repaints where a moving part was last asked to be repainted and where it is now, and keeps the
// new place.
void repaintMoved (juce::Component& component, juce::Rectangle<int>& asked, juce::Rectangle<int> now);

// Paces a component's timer by whether the component is on screen. On screen the timer ticks
// every 16 ms and each tick is one step of what it animates. Inside a window that is not on
// screen (hidden by its host, minimised) it ticks four times a second, and each tick stands for
// the 16 ms steps that the time since the last one holds: meters, particles and dots are then
// where that time takes them, and nothing else is done in between.
//
// Back on screen, the first tick goes back to 16 ms. A window a host shows again is painted
// before that (the X server exposes it; Windows sends a paint message): a paint of a slowed
// component makes its timer tick at once. A component in no window yet (an editor the host has
// created but not attached) keeps the 16 ms pace. While on screen, whether the component left
// the screen is asked every 16th tick, about four times a second. Message thread only.
class OnScreenPace
{
public:
    static constexpr int stepMs = 16;        // a tick on screen, and the step of every animation
    static constexpr int hiddenMs = 250;     // a tick while not on screen
    static constexpr int ticksPerCheck = 16; // on screen: ticks between two questions

    using Clock = std::function<double()>;   // milliseconds of a monotonic clock

    OnScreenPace (juce::Component&, juce::Timer&, Clock = [] { return juce::Time::getMillisecondCounterHiRes(); });

    // Starts the timer at the on-screen pace.
    void start();

    // At the start of each tick: the steps it stands for (one on screen; while slowed, the
    // 16 ms steps since the last tick, at least one). Sets the timer's pace by where the
    // component is: this tick may find it back on screen, or gone from there.
    int tick();

    // From the component's paint: a slowed timer that is running ticks at once.
    void painted();

    bool isSlowed() const noexcept { return slowed; }

    // Called when a tick finds the component gone from the screen (false) or back (true):
    // what matters only on screen can go and come back with it.
    std::function<void (bool onScreen)> onScreenChanged;

private:
    bool shown() const;
    void setPace (bool slow);

    juce::Component& component;
    juce::Timer& timer;
    Clock clock;
    double lastStepMs = 0.0;
    int ticksUntilCheck = ticksPerCheck;
    bool slowed = false, wakePending = false;
};
