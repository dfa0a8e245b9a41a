#pragma once

#include "wendrax/editor/WendraxAudioProcessorEditor.h"
#include "common/MessageLoop.h"
#include "common/TooltipWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace edtest
{
    using Editor = WendraxAudioProcessorEditor;

    // The colours of the two link gestures, and of first and second all-pass order.
    const juce::Colour gold (0xffdaa520), violet (0xff9b59b6);

    // A processor and, while open, its editor (visible, on no desktop: painted into images and
    // driven through its children's own mouse handlers).
    struct EditorRig
    {
        std::unique_ptr<WendraxAudioProcessor> processor = std::make_unique<WendraxAudioProcessor>();
        std::unique_ptr<Editor> editor;

        EditorRig& open()
        {
            editor = std::make_unique<Editor> (*processor);
            editor->setVisible (true);
            return *this;
        }

        void close() { editor.reset(); }

        // A child of the editor by its component ID (the member's name).
        template <typename T = juce::Component>
        T& find (const juce::String& id) const
        {
            auto* c = dynamic_cast<T*> (editor->findChildWithID (id));
            if (c == nullptr)
                throw std::runtime_error (("no child " + id).toStdString());
            return *c;
        }

        void tick (int n = 1)
        {
            for (int i = 0; i < n; ++i)
                editor->timerCallback();
        }

        juce::Image paint() const
        {
            juce::Image img (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            juce::Graphics g (img);
            editor->paintEntireComponent (g, true);
            return img;
        }

        // The editor's own painting (background and link layer), without the controls on top.
        juce::Image paintOwn() const
        {
            juce::Image img (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            juce::Graphics g (img);
            editor->paint (g);
            return img;
        }

        void setParam (const char* id, float value)
        {
            auto* p = processor->parameters.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }

        float raw (const char* id) const
        {
            return processor->parameters.getRawParameterValue (id)->load();
        }

        juce::MemoryBlock saveState() const
        {
            juce::MemoryBlock b;
            processor->getStateInformation (b);
            return b;
        }

        void loadState (const juce::MemoryBlock& b)
        {
            processor->setStateInformation (b.getData(), (int) b.getSize());
        }
    };

    inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, p, now, clicks, false);
    }

    inline juce::Point<float> centreOf (juce::Component& c)
    {
        return { c.getWidth() * 0.5f, c.getHeight() * 0.5f };
    }

    // A plain left click in the middle of a component, through its own handlers.
    inline void click (juce::Component& c, int modifierFlags = 0)
    {
        const juce::ModifierKeys down (modifierFlags | juce::ModifierKeys::leftButtonModifier);
        c.mouseDown (mouseEvent (c, centreOf (c), down));
        c.mouseUp (mouseEvent (c, centreOf (c), juce::ModifierKeys (modifierFlags)));
    }

    // A double click in the middle of a component with modifiers held throughout, as the
    // framework delivers it: down, up, down, double click, up.
    inline void doubleClick (juce::Component& c, int modifierFlags)
    {
        const juce::ModifierKeys down (modifierFlags | juce::ModifierKeys::leftButtonModifier), up (modifierFlags);
        c.mouseDown (mouseEvent (c, centreOf (c), down));
        c.mouseUp (mouseEvent (c, centreOf (c), up));
        c.mouseDown (mouseEvent (c, centreOf (c), down, 2));
        c.mouseDoubleClick (mouseEvent (c, centreOf (c), down, 2));
        c.mouseUp (mouseEvent (c, centreOf (c), up, 2));
    }

    // A knob turned to a value, as its gestures set it (synchronous notification).
    inline void turn (juce::Slider& knob, double value)
    {
        knob.setValue (value, juce::sendNotificationSync);
    }

    // A framework button's click (posted as a message, as the framework does).
    inline void press (juce::Button& b)
    {
        b.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    // A tooltip as a control reports it (knobs, toggle buttons, meters, header buttons).
    inline juce::String tooltipOf (juce::Component& c)
    {
        if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
            return client->getTooltip();
        return "<no tooltip client>";
    }

    // Where lines and particles end on a knob: centred, at 0.35 of its height.
    inline juce::Point<float> endOf (juce::Component& knob)
    {
        const auto b = knob.getBounds().toFloat();
        return { b.getX() + 0.5f * b.getWidth(), b.getY() + 0.35f * b.getHeight() };
    }

    struct Particle
    {
        float head;          // position of its head, 0 at knob A, 1 at knob B
        juce::Colour colour; // of its most changed pixel
    };

    // The particles painted along a horizontal link line: runs of pixel columns that differ from
    // the painting without particles, each a head (2 px across) and its tail behind it.
    inline std::vector<Particle> particlesAlong (const juce::Image& without, const juce::Image& with,
                                          juce::Point<float> a, juce::Point<float> b, bool forward)
    {
        struct Run
        {
            int first, last, strongest;
            juce::Colour colour;
        };
        std::vector<Run> runs;

        for (int x = (int) a.x - 3; x <= (int) b.x + 3; ++x)
            for (int y = (int) a.y - 3; y <= (int) a.y + 4; ++y)
            {
                const auto p = with.getPixelAt (x, y), q = without.getPixelAt (x, y);
                const int change = std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                                 + std::abs (p.getBlue() - q.getBlue());
                if (change < 12)
                    continue;

                if (runs.empty() || x - runs.back().last > 2)
                    runs.push_back ({ x, x, 0, {} });

                auto& r = runs.back();
                r.last = x;
                if (change > r.strongest)
                {
                    r.strongest = change;
                    r.colour = p;
                }
            }

        std::vector<Particle> found;
        for (const auto& r : runs)
        {
            // The head's far edge is one pixel beyond its centre.
            const float x = forward ? (float) r.last + 0.5f - 1.0f : (float) r.first + 0.5f + 1.0f;
            found.push_back ({ (x - a.x) / (b.x - a.x), r.colour });
        }
        return found;
    }
}
