#pragma once

// The analyser window on an X server: finding its controls by what the user sees
// (captions, knob titles), clicks through its native peer, and the message loop.
#include "wendrax/editor/AnalyserLook.h"
#include "wendrax/editor/AnalyserWindow.h"
#include "common/MessageLoop.h"
#include "common/OnScreenTest.h"
#include "common/TolerantXErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace analysertest
{
    inline void pump (int ms = 40) { testloop::run (ms); }

    inline bool waitFor (const std::function<bool()>& condition, int timeoutMs = 2000)
    {
        return testloop::run (timeoutMs, condition);
    }

    // Depth-first search for a component of type T that satisfies the predicate.
    template <typename T>
    T* find (juce::Component& root, const std::function<bool (T&)>& wanted = [] (T&) { return true; })
    {
        if (auto* t = dynamic_cast<T*> (&root); t != nullptr && wanted (*t))
            return t;

        for (auto* child : root.getChildren())
            if (auto* found = find<T> (*child, wanted))
                return found;

        return nullptr;
    }

    inline KestrovanKnob& knob (juce::Component& window, const juce::String& title)
    {
        auto* k = find<KestrovanKnob> (window, [&] (KestrovanKnob& c) { return c.getTitle() == title; });
        if (k == nullptr)
            throw std::runtime_error (("no knob " + title).toStdString());
        return *k;
    }

    inline juce::TextButton& button (juce::Component& window, const juce::String& caption)
    {
        auto* b = find<juce::TextButton> (window, [&] (juce::TextButton& c) { return c.getButtonText() == caption; });
        if (b == nullptr)
            throw std::runtime_error (("no button " + caption).toStdString());
        return *b;
    }

    inline juce::String gearSign() { return juce::String::fromUTF8 (u8"⚙"); }

    inline juce::TextButton& gear (juce::Component& window) { return button (window, gearSign()); }

    // The settings column: the parent of the "Dots" button.
    inline juce::Component& column (juce::Component& window) { return *button (window, "Dots").getParentComponent(); }

    inline juce::Component& display (juce::Component& window)
    {
        auto* content = dynamic_cast<juce::ResizableWindow&> (window).getContentComponent();
        return *content->getChildComponent (0);
    }

    class AnalyserOnScreen : public OnScreenTest
    {
    protected:
        // A click on the middle of a component of the window.
        void click (juce::Component& window, juce::Component& target)
        {
            clickAt (window, window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat());
        }

        std::unique_ptr<AnalyserWindow> open (WendraxAudioProcessor& p)
        {
            auto w = std::make_unique<AnalyserWindow> (p);
            w->setVisible (true);   // as the editor shows it
            waitFor ([&] { return w->isShowing(); });
            pump();
            return w;
        }

        std::unique_ptr<AnalyserWindow> open() { return open (*processor); }

        static int titleBar (AnalyserWindow& w) { return w.getTitleBarHeight(); }

        std::unique_ptr<WendraxAudioProcessor> processor = std::make_unique<WendraxAudioProcessor>();
    };
}
