#include "gainpair/editor/PairLayout.h"

namespace PairLayout
{
float scaleFor (int side) noexcept
{
    return (float) side / (float) designSize;
}

int scaled (float v, float s) noexcept
{
    // The framework's rounding takes halves to even.
    return juce::roundToInt (v * s);
}

int limitedSide (int side) noexcept
{
    return juce::jlimit (minSize, maxSize, side);
}

juce::Rectangle<int> squareIn (int width, int height) noexcept
{
    const int side = juce::jmin (width, height);
    return { (width - side) / 2, (height - side) / 2, side, side };
}

Frame compute (int width, int height, PairPlugin plugin)
{
    Frame f;
    f.square = squareIn (width, height);
    f.scale = scaleFor (f.square.getWidth());

    // Every part is placed in the square (w x h) and moved with it.
    const int w = f.square.getWidth(), h = f.square.getHeight();
    const auto s = f.scale;
    const auto at = [origin = f.square.getPosition()] (int x, int y, int cw, int ch)
    {
        return juce::Rectangle<int> (x, y, cw, ch) + origin;
    };
    const bool lumora = plugin == PairPlugin::lumora;

    f.helpButton = at (w - 22, 7, 18, 16);
    f.linkIdLabel = at (w - 152, 7, 50, 16);
    f.linkIdBox = at (w - 100, 5, 48, 20);
    f.logoZone = at (4, 6, 20, 18);
    f.titleZone = at (28, 0, 120, 30);
    f.linkZone = at (w - 152, 5, 50, 20);
    f.scaleZone = { -100, -100, 32, 14 };   // outside the view: nothing reaches it

    const int meterWidth = scaled (60.0f, s);
    f.meter = at (lumora ? 4 : w - meterWidth - 4, 34, meterWidth, h - 66);

    const int e = scaled (36.0f, s);
    f.bypassButton = at (lumora ? w - e - 16 : 12, 38, e, e);

    const int kw = scaled (130.0f, s);
    const int kh = kw + scaled (27.0f, s);
    const int top = scaled (76.0f, s) + 30;
    const int ky = top + (h - top - 28 - kh) / 2;
    f.mainKnob = at ((w - kw) / 2, ky, kw, kh);

    const int cw = scaled (88.0f, s), vw = scaled (50.0f, s), rh = scaled (22.0f, s);
    const int gx = (w - cw - vw) / 2;
    const int gy = ky - 2 * rh - 12;
    f.gainCaption = at (gx, gy, cw, rh);
    f.gainValue = at (gx + cw, gy, vw, rh);
    f.compensationCaption = at (gx, gy + rh, cw, rh);
    f.compensationValue = at (gx + cw, gy + rh, vw, rh);

    f.statusBand = at (0, h - 58, w, 26);

    f.captionFontHeight = 11.0f * s;
    f.valueFontHeight = 16.0f * s;

    if (lumora)
    {
        const int bw = scaled (32.0f, s);
        f.badge = at (w - bw - 16, e + 42, bw, scaled (26.0f, s));
        f.letterLabel = at (w - bw - 16, e + 30 + scaled (42.0f, s), bw + 4, 14);
    }
    else
    {
        const int trimWidth = scaled (54.0f, s);
        const int d = trimWidth + scaled (10.0f, s) + scaled (46.0f, s);
        f.trimKnob = at (10, h - d - 36, trimWidth, d);
    }

    return f;
}

juce::Rectangle<float> knobPanel (juce::Rectangle<int> k) noexcept
{
    return { (float) (k.getX() - 15), (float) (k.getY() - 4), (float) (k.getWidth() + 30), (float) (k.getHeight() - 22) };
}

juce::Rectangle<float> readOutPanel (juce::Rectangle<int> caption, juce::Rectangle<int> value) noexcept
{
    return { (float) (caption.getX() - 10), (float) (caption.getY() - 4),
             (float) (caption.getWidth() + 20 + value.getWidth()), (float) (2 * caption.getHeight() + 8) };
}
}
