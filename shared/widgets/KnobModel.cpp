/*
 * Computes the knob's geometry from its pixel size alone: angles from proportions, the centre and
 * radii of each part, the label as drawn, and the boxes the value editor moves between when it
 * opens and closes. Pixel boxes are rounded with roundHalfEven.
 */
#include "shared/widgets/KnobModel.h"

#include "shared/maths/Rounding.h"

#include <cmath>

namespace KnobModel
{
    float angleFor (double proportion) noexcept
    {
        // Proportion 0 gives sweepStart (225 degrees) and 1 gives sweepStart + sweepLength, which
        // is sweepEnd. Values outside 0..1 are not clamped.
        return (float) proportion * sweepLength + sweepStart;
    }

    juce::Point<float> Layout::pointAt (float angle, float rho) const noexcept
    {
        // Angle 0 points up. sin gives the x offset, and cos is subtracted because screen y grows
        // downward.
        return { centreX + rho * std::sin (angle), centreY - rho * std::cos (angle) };
    }

    juce::Path Layout::trackArc() const
    {
        juce::Path arc;
        arc.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, sweepStart, sweepEnd, true);
        return arc;
    }

    std::optional<Layout> layoutFor (int width, int height, bool centred, float fontScale)
    {
        const auto w = (float) width;
        const auto h = (float) height;

        if (w < 4.0f)
            return std::nullopt;

        Layout l;
        const auto r = w / 2.0f;
        // For width 100: r is 50, the body radius 21, the arc radius 44, and the pointer runs from
        // 23 to 44.
        const auto b = 0.42f * r;
        l.radius = r;
        l.bodyRadius = b;
        l.arcRadius = l.pointerOuterRadius = 0.88f * r;
        l.pointerInnerRadius = b + 0.04f * r;

        l.centreX = w / 2.0f;
        l.centreY = centred ? h / 2.0f : r;
        l.valueTextY = l.centreY + b + 2.0f;

        l.bodyBounds = { l.centreX - b, l.centreY - b, 2.0f * b, 2.0f * b };
        l.knobBounds = { l.centreX - r, l.centreY - r, 2.0f * r, 2.0f * r };

        // For width 100: 0.18 * 100 + 0.5 = 18.5, which clamps to 14.5 before fontScale scales it.
        l.valueFontHeight = fontScale * juce::jlimit (10.5f, 14.5f, 0.18f * w + 0.5f);
        l.labelFontHeight = fontScale * juce::jlimit (9.5f, 12.5f, 0.16f * w + 0.5f);
        return l;
    }

    juce::String labelTextFor (const juce::String& name)
    {
        const auto lower = name.toLowerCase();
        return lower.isEmpty() ? lower : lower.substring (0, 1).toUpperCase() + lower.substring (1);
    }

    EditorMove editorOpening (int width, float valueTextY)
    {
        // For width 100: ew is 50 and ex 25. The box starts at x 37, 25 by 11, 8 px below the text
        // line, and ends at 50 by 22.
        const int ew = roundHalfEven (0.5 * width);
        const int ex = (width - ew) / 2;
        const int ey = roundHalfEven ((double) valueTextY);

        return { { ex + ew / 4, ey + 8, ew / 2, 11 }, { ex, ey, ew, 22 }, 1.0f, 200 };
    }

    EditorMove editorClosing (juce::Rectangle<int> current)
    {
        const auto w = current.getWidth();
        // Keeps the horizontal centre. For width 50 at x 25, the target sits at 25 + 25 - 12 = 38
        // and is 25 wide.
        const juce::Rectangle<int> target (current.getX() + w / 2 - w / 4, current.getY() + 8, w / 2, current.getHeight() / 2);
        return { current, target, 0.0f, 180 };
    }

    float editorFontHeight (int width) noexcept
    {
        return juce::jlimit (10.0f, 14.0f, 0.18f * (float) width);
    }
}
