/*
 * A self-contained on/off button that paints itself from isOn, onColour and linkColour. A plain
 * click flips the lit state and reports it through onToggle. A double click with shift or alt held
 * calls onLinkToggle or onInvertedLinkToggle instead and leaves the state alone. setToggleState
 * and setText repaint only on a real change and never call a callback, so anyone who writes
 * linkColour must repaint the button.
 */
#include "wendrax/editor/WXButton.h"

#include "shared/widgets/KitFonts.h"

WXButton::WXButton (const juce::String& t, juce::Colour on)
    : onColour (on), text (t)
{
}

WXButton::~WXButton() = default;

void WXButton::mouseDown (const juce::MouseEvent& e)
{
    // Shift and alt belong to the link gestures.
    if (e.mods.isShiftDown() || e.mods.isAltDown())
        return;

    // The state is flipped before onToggle runs, so the callback sees the new value. If it calls
    // setToggleState with that same value, the early return there stops a second repaint.
    isOn = ! isOn;
    repaint();

    if (onToggle)
        onToggle (isOn);
}

void WXButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Both clicks of a double click reach mouseDown first, and with shift or alt held it returns
    // early, so these gestures never change the lit state.
    if (e.mods.isShiftDown())
    {
        if (onLinkToggle)
            onLinkToggle();
    }
    else if (e.mods.isAltDown())
    {
        if (onInvertedLinkToggle)
            onInvertedLinkToggle();
    }
}

float WXButton::fontHeightFor (float buttonHeight) noexcept
{
    // A 24 px button gets 0.42 × 24 = 10.08 px. A 40 px button would get 16.8 px, which is held to
    // 13.
    return juce::jlimit (9.0f, 13.0f, 0.42f * buttonHeight);
}

void WXButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The half-pixel inset centres the outline stroke on pixel rows. jmax keeps the box from going
    // negative when the button is narrower than 1 px.
    const juce::Rectangle<float> box (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setColour (isOn ? onColour.withAlpha ((juce::uint8) 0x2e) : juce::Colour (0xff161616));
    g.fillRoundedRectangle (box, 3.0f);

    if (isOn)
    {
        g.setColour (onColour.withAlpha ((juce::uint8) 0xb2));
        g.drawRoundedRectangle (box, 3.0f, 1.2f);
    }
    else
    {
        g.setColour (juce::Colour (0xff3a3a3a));
        g.drawRoundedRectangle (box, 3.0f, 0.8f);
    }

    g.setFont (KitFonts::font (fontHeightFor (h), juce::Font::bold));

    if (isOn)
        g.setColour (onColour);
    else
        g.setColour (linkColour.getAlpha() == 0xff ? linkColour : juce::Colour (0xff666666));

    g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, false);
}

juce::String WXButton::getTooltip()
{
    return tooltip;
}

void WXButton::setToggleState (bool shouldBeOn)
{
    if (isOn == shouldBeOn)
        return;

    isOn = shouldBeOn;
    repaint();
}

void WXButton::setTooltip (const juce::String& newTooltip)
{
    tooltip = newTooltip;
}

void WXButton::setText (const juce::String& newText)
{
    if (text == newText)
        return;

    text = newText;
    repaint();
}
