/*
 * Turns a view size into a Frame of rectangles for the pair editor. squareIn picks the largest
 * centred square, and scaleFor divides its side by designSize. compute places every part at design
 * coordinates shifted by the square's origin. Lengths that grow with the editor go through scaled,
 * while header offsets stay fixed pixels measured from the square's edges. knobPanel and
 * readOutPanel derive painted backgrounds from rectangles that compute returned.
 */
#include "gainpair/editor/PairLayout.h"

#include "shared/maths/Rounding.h"

namespace PairLayout
{
float scaleFor (int side) noexcept
{
    // A side of 450 gives 1.5, a side equal to designSize gives 1, and a side of 0 gives 0.
    return (float) side / (float) designSize;
}

int scaled (float designLength, float scale) noexcept
{
    // Halves go to the even neighbour: 27 at scale 0.5 is 13.5, which gives 14, while 5 at scale
    // 0.5 is 2.5, which gives 2.
    return roundHalfEven (designLength * scale);
}

int limitedSide (int side) noexcept
{
    return PairSettings::editorWidth.clamp (side);
}

juce::Rectangle<int> squareIn (int width, int height) noexcept
{
    const int side = juce::jmin (width, height);
    // Integer halving puts an odd leftover on the right or bottom: a view of 301 by 300 gives a
    // square of side 300 at x 0.
    return { (width - side) / 2, (height - side) / 2, side, side };
}

Frame compute (int width, int height, PairPlugin plugin)
{
    Frame frame;
    frame.square = squareIn (width, height);
    frame.scale = scaleFor (frame.square.getWidth());

    // Every part is placed in the square and moved with it.
    const int side = frame.square.getWidth();
    const auto scale = frame.scale;
    // Adds the square's top-left so that every part follows its centring; scaleZone below is the
    // one part set without it.
    const auto at = [origin = frame.square.getPosition()] (int x, int y, int partWidth, int partHeight)
    {
        return juce::Rectangle<int> (x, y, partWidth, partHeight) + origin;
    };
    const bool lumora = plugin == PairPlugin::lumora;

    frame.helpButton = at (side - 22, 7, 18, 16);
    frame.linkIdLabel = at (side - 152, 7, 50, 16);
    frame.linkIdBox = at (side - 100, 5, 48, 20);
    frame.logoZone = at (4, 6, 20, 18);
    frame.titleZone = at (28, 0, 120, 30);
    frame.linkZone = at (side - 152, 5, 50, 20);
    frame.scaleZone = { -100, -100, 32, 14 };   // outside the view: nothing reaches it

    const int meterWidth = scaled (60.0f, scale);
    // Only the meter's width scales; its height is side minus 66, so from y 34 it ends 32 pixels
    // above the square's bottom.
    frame.meter = at (lumora ? 4 : side - meterWidth - 4, 34, meterWidth, side - 66);

    const int bypassSide = scaled (36.0f, scale);
    frame.bypassButton = at (lumora ? side - bypassSide - 16 : 12, 38, bypassSide, bypassSide);

    const int knobWidth = scaled (130.0f, scale);
    const int knobHeight = knobWidth + scaled (27.0f, scale);
    const int top = scaled (76.0f, scale) + 30;
    // Centres the knob between top and 28 pixels above the square's bottom: at scale 1, knobWidth
    // is 130, knobHeight 157, top 106, and knobY is 106 + 9 / 2 = 110.
    const int knobY = top + (side - top - 28 - knobHeight) / 2;
    frame.mainKnob = at ((side - knobWidth) / 2, knobY, knobWidth, knobHeight);

    const int captionWidth = scaled (88.0f, scale), valueWidth = scaled (50.0f, scale), rowHeight = scaled (22.0f, scale);
    const int gridX = (side - captionWidth - valueWidth) / 2;
    // The two read-out rows end 12 pixels above the knob: at scale 1, 110 - 2 * 22 - 12 gives 54.
    const int gridY = knobY - 2 * rowHeight - 12;
    frame.gainCaption = at (gridX, gridY, captionWidth, rowHeight);
    frame.gainValue = at (gridX + captionWidth, gridY, valueWidth, rowHeight);
    frame.compensationCaption = at (gridX, gridY + rowHeight, captionWidth, rowHeight);
    frame.compensationValue = at (gridX + captionWidth, gridY + rowHeight, valueWidth, rowHeight);

    frame.statusBand = at (0, side - 58, side, 26);

    frame.captionFontHeight = 11.0f * scale;
    frame.valueFontHeight = 16.0f * scale;

    if (lumora)
    {
        const int badgeWidth = scaled (32.0f, scale);
        frame.badge = at (side - badgeWidth - 16, bypassSide + 42, badgeWidth, scaled (26.0f, scale));
        frame.letterLabel = at (side - badgeWidth - 16, bypassSide + 30 + scaled (42.0f, scale), badgeWidth + 4, 14);
    }
    else
    {
        const int trimWidth = scaled (54.0f, scale);
        const int trimHeight = trimWidth + scaled (10.0f, scale) + scaled (46.0f, scale);
        frame.trimKnob = at (10, side - trimHeight - 36, trimWidth, trimHeight);
    }

    return frame;
}

juce::Rectangle<float> knobPanel (juce::Rectangle<int> mainKnob) noexcept
{
    return { (float) (mainKnob.getX() - 15), (float) (mainKnob.getY() - 4), (float) (mainKnob.getWidth() + 30),
             (float) (mainKnob.getHeight() - 22) };
}

juce::Rectangle<float> readOutPanel (juce::Rectangle<int> caption, juce::Rectangle<int> value) noexcept
{
    return { (float) (caption.getX() - 10), (float) (caption.getY() - 4),
             (float) (caption.getWidth() + 20 + value.getWidth()), (float) (2 * caption.getHeight() + 8) };
}
}
