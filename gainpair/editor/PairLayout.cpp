#include "gainpair/editor/PairLayout.h"

namespace PairLayout
{
float scaleFor (int width) noexcept
{
    return (float) width / (float) designSize;
}

int scaled (float v, float s) noexcept
{
    // The framework's rounding takes halves to even.
    return juce::roundToInt (v * s);
}

Frame compute (int w, int h, PairPlugin plugin)
{
    const auto s = scaleFor (w);
    const bool meterOnLeft = plugin == PairPlugin::lumora;
    Frame f;

    f.helpButton = { w - 22, 7, 18, 16 };
    f.linkIdLabel = { w - 152, 7, 50, 16 };
    f.linkIdBox = { w - 100, 5, 48, 20 };
    f.logoZone = { 4, 6, 20, 18 };
    f.titleZone = { 28, 0, 120, 30 };
    f.linkZone = { w - 152, 5, 50, 20 };
    f.scaleZone = { -100, -100, 32, 14 };   // outside the editor: nothing reaches it

    const int meterWidth = scaled (60.0f, s);
    f.meter = { meterOnLeft ? 4 : w - meterWidth - 4, 34, meterWidth, h - 66 };

    const int e = scaled (36.0f, s);
    f.bypassButton = { meterOnLeft ? w - e - 16 : 12, 38, e, e };

    const int kw = scaled (130.0f, s);
    const int kh = kw + scaled (27.0f, s);
    const int top = scaled (76.0f, s) + 30;
    f.mainKnob = { (w - kw) / 2, top + (h - top - 28 - kh) / 2, kw, kh };

    const int cw = scaled (88.0f, s), vw = scaled (50.0f, s), rh = scaled (22.0f, s);
    const int gx = (w - cw - vw) / 2;
    const int gy = f.mainKnob.getY() - 2 * rh - 12;
    f.gainCaption = { gx, gy, cw, rh };
    f.gainValue = { gx + cw, gy, vw, rh };
    f.compensationCaption = { gx, gy + rh, cw, rh };
    f.compensationValue = { gx + cw, gy + rh, vw, rh };

    f.statusBand = { 0, h - 58, w, 26 };

    f.captionFontHeight = 11.0f * s;
    f.valueFontHeight = 16.0f * s;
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
