/*
 * Helpers for the meter tests: they build a visible meter of a given size, paint any component
 * onto a black image, build mouse events, and read painted pixels to find a hold line. Each probe
 * calls render again, so it sees the meter's current state. Positions come from
 * MeterGeometry::forSize for the meter's current size. The hold-line probes read one pixel column
 * just inside the bar area's left edge and count any pixel that differs from the meter background
 * as ink.
 */
#include "MeterTestUtils.h"
#include "shared/widgets/KitColours.h"

namespace MeterTest
{
    std::unique_ptr<KestrovanMeter> makeMeter (int width, int height)
    {
        auto m = std::make_unique<KestrovanMeter>();
        m->setVisible (true);
        m->setSize (width, height);
        return m;
    }

    MeterGeometry geometryOf (const KestrovanMeter& m, int scalePosition)
    {
        // Dereferences forSize's result without a check, so the meter must already have a size for
        // which forSize returns a value.
        return *MeterGeometry::forSize (m.getWidth(), m.getHeight(), scalePosition);
    }

    juce::Image render (juce::Component& c)
    {
        // jmax keeps the image at least 1 by 1, so a component of zero size still gets a valid
        // image, and the black fill makes unpainted areas read as opaque black.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        c.paint (g);
        return image;
    }

    juce::Colour over (juce::Colour base, juce::Colour colour)
    {
        // A real 1 by 1 paint gives the exact pixel the renderer's blending produces, so tests can
        // compare against it directly.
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

    void clickReadout (KestrovanMeter& m)
    {
        render (m);
        // The click lands at the centre of the read-out in the default geometry, which uses scale
        // position 2.
        m.mouseDown (mouseEvent (m, geometryOf (m).readoutArea.getCentre(), juce::ModifierKeys::leftButtonModifier));
    }

    void setInstantBallistics (KestrovanMeter& m, float brightness)
    {
        m.applySettings (0.0f, 0.0f, 300.0f, brightness);
    }

    namespace
    {
        int gapColumn (const MeterGeometry& g)
        {
            // This is one pixel right of the bar area's left edge, the column the header calls the
            // gap.
            return (int) g.barArea.getX() + 1;
        }

        bool inkInGap (const juce::Image& img, const MeterGeometry& g, int y)
        {
            return img.getPixelAt (gapColumn (g), y) != KitColours::meterBackground;
        }
    }

    bool showsHoldLineAt (KestrovanMeter& m, float db)
    {
        const auto g = geometryOf (m);
        const auto img = render (m);
        const int y = (int) g.dbToY (db);
        // Both the row at the truncated y and the row above it must show ink, so the line has to
        // cover two rows here.
        return inkInGap (img, g, y - 1) && inkInGap (img, g, y);
    }

    bool showsAnyHoldLine (KestrovanMeter& m)
    {
        const auto g = geometryOf (m);
        const auto img = render (m);
        // Rows within 4 pixels of the bar area's top and bottom are not examined.
        for (int y = (int) g.barArea.getY() + 4; y < (int) g.barArea.getBottom() - 4; ++y)
            if (inkInGap (img, g, y))
                return true;
        return false;
    }
}
