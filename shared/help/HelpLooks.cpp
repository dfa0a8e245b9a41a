/*
 * Draws three looks: the header buttons' rounded fill, the tooltip box and the shadowed knob
 * panel. fillColourFor derives a button's state colour per channel, and drawButtonBackground only
 * fills with it. drawShadowedPanel stacks translucent shadow layers, a gradient body, a faint top
 * highlight and a gold outline, each one painted over the last.
 */
#include "shared/help/HelpLooks.h"

//==============================================================================
juce::Colour HeaderBtnLAF::fillColourFor (juce::Colour c, bool highlighted, bool down) noexcept
{
    // The factors are taken in single precision and every channel is truncated.
    constexpr float darken = (float) (1.0 / 1.2);
    constexpr float brighten = (float) (1.0 / 1.1);

    // Pressed wins over highlighted. Pressed scales a channel down by 1/1.2, so 100 becomes 83.
    // Highlighted shrinks the channel's distance from 255 by 1/1.1, so 100 becomes 255 − 140.9,
    // truncated to 114. Alpha passes through untouched, so a transparent colour stays invisible.
    auto map = [&] (juce::uint8 v) -> juce::uint8
    {
        if (down)
            return (juce::uint8) ((float) v * darken);

        if (highlighted)
            return (juce::uint8) (255.0f - (float) (255 - v) * brighten);

        return v;
    };

    return juce::Colour (map (c.getRed()), map (c.getGreen()), map (c.getBlue()), c.getAlpha());
}

void HeaderBtnLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                         const juce::Colour& backgroundColour,
                                         bool shouldDrawButtonAsHighlighted,
                                         bool shouldDrawButtonAsDown)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    g.setColour (fillColourFor (backgroundColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));
    // The half-pixel inset puts the edges on pixel centres. jmax keeps the size from going
    // negative on buttons narrower than 1 px.
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 2.0f);
}

//==============================================================================
void SmallTooltipLAF::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (juce::Colour (0xf0222222));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    g.setColour (juce::Colour (0xff555555));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 0.5f);

    g.setColour (juce::Colour (0xffcccccc));
    g.setFont (juce::Font (11.0f, juce::Font::plain));
    // The text gets 6 px of side padding and 3 px top and bottom, and is wrapped into at most
    // three lines. drawFittedText may squeeze text that still does not fit.
    g.drawFittedText (text, 6, 3, width - 12, height - 6, juce::Justification::centredLeft, 3);
}

//==============================================================================
void drawShadowedPanel (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, float outlineAlpha)
{
    const auto x = r.getX(), y = r.getY(), width = r.getWidth(), height = r.getHeight();

    // Five stacked layers, widest first, each pushed a little further down.
    for (int i = 5; i >= 1; --i)
    {
        // Layer i spreads 0.7 i on every side and moves 0.9 i down. For i = 5 the spread is 3.5,
        // the top lands at y + 1, the width grows by 7 and the corner by 5. For i = 1 the top
        // lands at y + 0.2. The translucent layers add up, so the shadow is darkest nearest the
        // panel.
        const auto s = 0.7f * (float) i;
        g.setColour (juce::Colour (0x21000000));
        g.fillRoundedRectangle (x - s, y - s + 0.9f * (float) i,
                                juce::jmax (width + 2.0f * s, 0.0f), juce::jmax (height + 2.0f * s, 0.0f),
                                cornerSize + (float) i);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2a), x, y,
                                             juce::Colour (0xff202020), x, y + height, false));
    g.fillRoundedRectangle (r, cornerSize);

    // A faint white sheen, inset 1 px, that fades to nothing by half the height.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x04), x, y,
                                             juce::Colours::transparentBlack, x, y + height * 0.5f, false));
    g.fillRoundedRectangle (x + 1.0f, y + 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f), cornerSize);

    // Clamping comes before scaling, so the value stays in 0 to 255. For example, 0.25 becomes 64
    // and 0.5 becomes 128.
    const auto alpha = outlineAlpha <= 0.0f ? 0
                     : outlineAlpha >= 1.0f ? 255
                     : juce::roundToInt (outlineAlpha * 255.0f);

    g.setColour (juce::Colour (0xffdaa520).withAlpha ((juce::uint8) alpha));
    // The 0.6 px inset keeps the whole 1.2 px stroke inside r.
    g.drawRoundedRectangle (x + 0.6f, y + 0.6f, juce::jmax (width - 1.2f, 0.0f), juce::jmax (height - 1.2f, 0.0f),
                            cornerSize, 1.2f);
}
