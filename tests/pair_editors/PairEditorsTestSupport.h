#pragma once

// Lumora and Tessik processors on a gain link redirected to a private sandbox with a manual
// clock, their link timers ticked by hand, and the editors opened on them (visible, on no
// desktop: painted into images and driven through their own handlers).
#include "common/LumoraLinkSteps.h"
#include "gainpair/editor/PairLayout.h"
#include "gainpair/lumora/LumoraAudioProcessorEditor.h"
#include "gainpair/tessik/TessikAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace pairedtest
{
    // A wall-clock reading far from 0, so that lock-file and record ages behave as in real life.
    constexpr juce::int64 startMs = 1'700'000'000'000;

    class PairEditorsTest : public ::testing::Test
    {
    protected:
        PairEditorsTest() { env.useManualClock (startMs); }

        ScopedLinkTestEnvironment env;

        template <typename Processor>
        static std::unique_ptr<Processor> make()
        {
            auto p = std::make_unique<Processor>();
            p->prepareToPlay (48000.0, 480);
            return p;
        }

        template <typename Editor, typename Processor>
        static std::unique_ptr<Editor> open (Processor& p)
        {
            auto e = std::make_unique<Editor> (p);
            e->setVisible (true);
            return e;
        }

        template <typename... Ps>
        void tick (Ps&... ps) { lumorasteps::tick (env, ps...); }

        template <typename... Ps>
        void ticks (int n, Ps&... ps) { lumorasteps::ticks (env, n, ps...); }

        void moveTo (LumoraAudioProcessor& p, int id)
        {
            lumorasteps::moveTo (env, p, id);
            ASSERT_EQ (p.getCurrentLinkId(), id);
        }

    public:
        // Sets a parameter by its plain value, as the host would.
        template <typename Processor>
        static void setParam (Processor& p, const char* id, float value)
        {
            auto* param = p.parameters.getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (value));
        }

        // One block of 480 samples of a constant signal; with hostBypassed, through the host's
        // own bypass switch (processBlockBypassed).
        static void block (juce::AudioProcessor& p, float value = 0.25f, bool hostBypassed = false)
        {
            juce::AudioBuffer<float> buffer (2, 480);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, 480);
            juce::MidiBuffer midi;
            if (hostBypassed)
                p.processBlockBypassed (buffer, midi);
            else
                p.processBlock (buffer, midi);
        }
    };

    // A child of an editor by its component ID (the member's name).
    template <typename T = juce::Component>
    T& child (juce::Component& editor, const juce::String& id)
    {
        auto* c = dynamic_cast<T*> (editor.findChildWithID (id));
        if (c == nullptr)
            throw std::runtime_error (("no child " + id).toStdString());
        return *c;
    }

    inline juce::String textOf (juce::Component& editor, const juce::String& labelId)
    {
        return child<juce::Label> (editor, labelId).getText();
    }

    inline juce::Colour textColourOf (juce::Component& editor, const juce::String& labelId)
    {
        return child<juce::Label> (editor, labelId).findColour (juce::Label::textColourId);
    }

    // The editor with its children, as a window would show it.
    inline juce::Image paint (juce::Component& editor)
    {
        juce::Image img (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (img);
        editor.paintEntireComponent (g, true);
        return img;
    }

    inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, p, now, clicks, false);
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
    }

    // A pixel of the bypass LED: the bottom of its ring, fully inside the stroke.
    inline juce::Colour ledPixel (juce::Component& editor)
    {
        const auto b = child (editor, "bypassButton").getBounds().toFloat();
        const float s = PairLayout::scaleFor (editor.getWidth());
        const auto at = juce::Point<float> (b.getX() + (8.0f + 12.0f) * s, b.getY() + (8.0f + 12.0f + 8.1f - 0.4f) * s).toInt();
        return paint (editor).getPixelAt (at.x, at.y);
    }

    inline bool takesMouse (juce::Component& c)
    {
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        return self;
    }
}
