#include "MeterTestUtils.h"

namespace MeterTest
{
    std::unique_ptr<KestrovanMeter> makeMeter (KitVariant variant, int width, int height)
    {
        auto m = std::make_unique<KestrovanMeter> (variant);
        m->setVisible (true);
        m->setSize (width, height);
        return m;
    }

    juce::Image render (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        c.paint (g);
        return image;
    }

    juce::Colour over (juce::Colour base, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 1, 1, true);
        juce::Graphics g (image);
        g.fillAll (base);
        g.setColour (colour);
        g.fillRect (0, 0, 1, 1);
        return image.getPixelAt (0, 0);
    }

    juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods, int clicks)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, pos, now, clicks, false);
    }

    void setInstantBallistics (KestrovanMeter& m, float brightness)
    {
        m.applySettings (0.0f, 0.0f, 300.0f, brightness);
    }
}
