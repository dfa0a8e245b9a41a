// Wendrax's editor: size rules, layout, painting and the logo click.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/help/EditorChrome.h"
#include "shared/maths/Rounding.h"
#include "shared/widgets/KitFonts.h"
#include "wendrax/editor/WendraxEditorLook.h"

namespace
{
    // Design units in which placedControls() gives every position: x scales by the editor width
    // over 216 and y by the content height over 464, so at width 432 each design x doubles.
    constexpr float designWidth = 216.0f, designHeight = 464.0f;
    // The line between the channel columns and the lower area, in design y units; resized() scales
    // it like a control's y and the paint helpers use the pixel result.
    constexpr float separatorDesignY = 325.0f;
}

//==============================================================================
juce::Rectangle<int> WendraxAudioProcessorEditor::initialSize (int storedWidth) noexcept
{
    // A stored width outside the limits is clamped first, and the height follows from the clamped
    // width through aspectRatio. That height is then clamped on its own, so the result lies within
    // all four limits even where width over ratio would not.
    const int w = juce::jlimit (minWidth, maxWidth, storedWidth);
    const int h = juce::jlimit (minHeight, maxHeight, roundHalfEven ((double) w / aspectRatio));
    return { w, h };
}

// The widest width up to the given one that the height allows at aspectRatio. With a ratio of 0.5,
// width 500 and height 200 give min(500, 100) = 100.
int WendraxAudioProcessorEditor::widthWithin (int width, int height) noexcept
{
    return juce::jmin (width, roundHalfEven ((double) height * aspectRatio));
}

void WendraxAudioProcessorEditor::applyInitialSize()
{
    // Starts from the width that resized() kept in the processor, read atomically, so a reopened
    // editor opens at the last width the user chose.
    const auto size = initialSize (processor.editorWidth.load());
    setSize (size.getWidth(), size.getHeight());
}

//==============================================================================
std::array<WendraxAudioProcessorEditor::PlacedControl, 35> WendraxAudioProcessorEditor::placedControls()
{
    // Each entry is the component, its name, then design x, y, width and height. The bottom row
    // splits the span from 8 to 208 into three buttons of 61.3 with gaps of 8: 8 + 61.3 = 69.3,
    // the next starts at 77.3, and the last starts at 146.6 and ends at 207.9.
    return { {
        { &gainKnobL,        "gainKnobL",         8, 14, 46, 62 },
        { &panKnobL,         "panKnobL",          8, 64, 46, 62 },
        { &delayKnobL,       "delayKnobL",        8, 114, 46, 62 },
        { &apFreqKnobL,      "apFreqKnobL",       16, 168, 28, 38 },
        { &apQKnobL,         "apQKnobL",          26, 206, 28, 38 },
        { &apOrderButtonL,   "apOrderButtonL",    8, 214, 16, 12 },
        { &apLinkButton,     "apLinkButton",      8, 228, 16, 12 },
        { &apPhaseKnobL,     "apPhaseKnobL",      16, 244, 28, 38 },
        { &polarityButtonL,  "polarityButtonL",   8, 292, 46, 14 },
        { &muteButtonL,      "muteButtonL",       8, 307, 46, 14 },
        { &gainKnobR,        "gainKnobR",         162, 14, 46, 62 },
        { &panKnobR,         "panKnobR",          162, 64, 46, 62 },
        { &delayKnobR,       "delayKnobR",        162, 114, 46, 62 },
        { &apFreqKnobR,      "apFreqKnobR",       170, 168, 28, 38 },
        { &apQKnobR,         "apQKnobR",          180, 206, 28, 38 },
        { &apOrderButtonR,   "apOrderButtonR",    162, 214, 16, 12 },
        { &apInvLinkButton,  "apInvLinkButton",   162, 228, 16, 12 },
        { &apPhaseKnobR,     "apPhaseKnobR",      170, 244, 28, 38 },
        { &polarityButtonR,  "polarityButtonR",   162, 292, 46, 14 },
        { &muteButtonR,      "muteButtonR",       162, 307, 46, 14 },
        { &meterL,           "meterL",            64, 2, 42, 320 },
        { &meterR,           "meterR",            110, 2, 42, 320 },
        { &bypassButton,     "bypassButton",      8, 328, 96, 14 },
        { &graphicButton,    "graphicButton",     112, 328, 96, 14 },
        { &monoFreqKnob,     "monoFreqKnob",      8, 344, 38, 62 },
        { &widthKnob,        "widthKnob",         62, 344, 38, 62 },
        { &asymmetryKnob,    "asymmetryKnob",     116, 344, 38, 62 },
        { &rotationKnob,     "rotationKnob",      170, 344, 38, 62 },
        { &monoIntensityKnob, "monoIntensityKnob", 8, 394, 38, 62 },
        { &midGainKnob,      "midGainKnob",       62, 394, 38, 62 },
        { &sideGainKnob,     "sideGainKnob",      116, 394, 38, 62 },
        { &trimOutKnob,      "trimOutKnob",       170, 394, 38, 62 },
        { &muteMidButton,    "muteMidButton",     8, 446, 61.3f, 14 },
        { &monoButton,       "monoButton",        77.3f, 446, 61.3f, 14 },
        { &muteSideButton,   "muteSideButton",    146.6f, 446, 61.3f, 14 },
    } };
}

float WendraxAudioProcessorEditor::scaleX() const noexcept
{
    // Shared by resized() and the painting helpers, so panels and dividers scale exactly as the
    // controls they frame.
    return (float) getWidth() / designWidth;
}

void WendraxAudioProcessorEditor::resized()
{
    const int w = getWidth(), h = getHeight();

    // Only sizes the user chose count: none from the constructor, none outside the limits, and of
    // a size the host imposed (Ardour makes a view at least as wide as its toolbar) only the width
    // the editor's own proportions take within it.
    if (isConstructed && w >= minWidth && w <= maxWidth && h >= minHeight && h <= maxHeight)
        processor.editorWidth.exchange (widthWithin (w, h));

    // Taken from the shared chrome on every resize. sy, separatorY, the overlay and the lower-area
    // fill all measure the content between these two heights.
    headerHeight = EditorChrome::headerHeight;
    footerHeight = EditorChrome::footerHeight;

    // b places the slot buttons around the middle. At width 216, b = 98, so A, B and C start at
    // 75, 98 and 121, Copy A spans 144 to 184, and help starts at 194.
    const int b = (w - 20) / 2;
    helpButton.setBounds (w - 22, 7, 18, 16);
    slotButtonA.setBounds (b - 23, 7, 20, 16);
    slotButtonB.setBounds (b, 7, 20, 16);
    slotButtonC.setBounds (b + 23, 7, 20, 16);
    copyToAButton.setBounds (b + 46, 7, 40, 16);

    const float sx = scaleX();
    // The vertical scale uses only the content area, so header and footer keep fixed pixel heights
    // while the controls stretch.
    const float sy = (float) (h - headerHeight - footerHeight) / designHeight;

    // Each value is rounded on its own, so a right edge is not derived from a rounded left edge.
    for (const auto& c : placedControls())
        c.component->setBounds (roundHalfEven (sx * c.x), headerHeight + roundHalfEven (sy * c.y),
                                roundHalfEven (sx * c.width), roundHalfEven (sy * c.height));

    // Kept in pixels from the editor top for paintDividers and paintSeparatorAndLowerArea, which
    // run later from paint().
    separatorY = headerHeight + roundHalfEven (sy * separatorDesignY);

    // The Q knobs overlap their frequency and phase knobs and must take the clicks there.
    for (auto* side : { &apPhaseKnobL, &apPhaseKnobR })
        side->setPaintingIsUnclipped (false);
    // Bringing the Q knobs to the front without taking keyboard focus puts them above the knobs
    // they overlap for mouse hits. This is repeated on each resize, after the bounds are set.
    apQKnobL.toFront (false);
    apQKnobR.toFront (false);

    // The overlay spans the full width and all the content height below the header, not only the
    // placed controls, so its tint covers the gaps between them too.
    bypassOverlay.setBounds (0, headerHeight, w, h - headerHeight - footerHeight);
}

//==============================================================================
void WendraxAudioProcessorEditor::paint (juce::Graphics& g)
{
    pace.painted();   // a host showing its window again: the timer catches up at once
    // paintStaticLayer is handed over as a callback with the current size rather than called here.
    // The link lines and particles are then drawn over that layer, and child controls paint above
    // both.
    staticLayer.draw (g, getWidth(), getHeight(), [this] (juce::Graphics& bg) { paintStaticLayer (bg); });
    // Refreshed on every paint, so mouseDown tests the logo area the chrome currently uses.
    logoBounds = EditorChrome::logoBounds();
    paintLinkLayer (g);
}

void WendraxAudioProcessorEditor::paintStaticLayer (juce::Graphics& g) const
{
    // Order matters: the lower-area fill comes after the chrome and dividers, and the knob panels
    // come last, so the bass-mono panel below the separator is not covered by that fill.
    EditorChrome::paint (g, getWidth(), getHeight(), { "Wendrax", 92 });
    paintDividers (g);
    paintSeparatorAndLowerArea (g);
    paintChannelLetters (g);
    paintKnobPanels (g);
}

void WendraxAudioProcessorEditor::paintDividers (juce::Graphics& g) const
{
    // At width 216 this is 62, between the left knobs ending at 54 and meterL starting at 64. The
    // mirrored line at w - x = 154 sits just right of meterR, which ends at 152.
    const auto x = (float) roundHalfEven (scaleX() * 62.0f);
    const auto w = (float) getWidth();
    g.setColour (WendraxLook::divider);
    g.drawLine (x, (float) headerHeight, x, (float) separatorY, 0.5f);
    g.drawLine (w - x, (float) headerHeight, w - x, (float) separatorY, 0.5f);
}

void WendraxAudioProcessorEditor::paintSeparatorAndLowerArea (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    g.setColour (WendraxLook::separator);
    // One pixel of separator at separatorY. The fill starts below it and stops at the footer's
    // top, hence the minus one in its height.
    g.fillRect (0, separatorY, w, 1);
    g.setColour (WendraxLook::lowerArea);
    g.fillRect (0, separatorY + 1, w, h - separatorY - footerHeight - 1);
}

void WendraxAudioProcessorEditor::paintChannelLetters (juce::Graphics& g) const
{
    // Same x as the dividers, so each letter is centred in its outer column: L between 0 and x, R
    // between w - x and w.
    const auto x = (float) roundHalfEven (scaleX() * 62.0f);
    const auto w = (float) getWidth();
    const auto top = (float) headerHeight + 2.0f;

    g.setFont (KitFonts::font (9.0f, juce::Font::bold));
    g.setColour (WendraxLook::leftChannel);
    g.drawText ("L", juce::Rectangle<float> (0.0f, top, x, 12.0f), juce::Justification::centred, false);
    g.setColour (WendraxLook::rightChannel);
    g.drawText ("R", juce::Rectangle<float> (w - x, top, x, 12.0f), juce::Justification::centred, false);
}

void WendraxAudioProcessorEditor::paintKnobPanels (juce::Graphics& g) const
{
    // 8 and 162 are the design left edges of the two knob columns, where the gain knobs start. The
    // frequency and phase knobs are inset from them, so the panel frames the whole column rather
    // than just those knobs.
    drawKnobPanel (g, apFreqKnobL, apPhaseKnobL, 8.0f);
    drawKnobPanel (g, apFreqKnobR, apPhaseKnobR, 162.0f);

    // The bass-mono pair.
    const auto m = monoFreqKnob.getBounds().toFloat();
    const auto i = monoIntensityKnob.getBounds().toFloat();
    // The panel reaches from 1 px above the frequency knob to 10 px below the intensity knob's
    // bottom, and is 4 px wider on each side.
    drawShadowedPanel (g, { m.getX() - 4.0f, m.getY() - 1.0f, m.getWidth() + 8.0f, i.getBottom() - (m.getY() - 1.0f) + 10.0f },
                       5.0f, 0.45f);
}

void WendraxAudioProcessorEditor::drawKnobPanel (juce::Graphics& g, const juce::Component& top,
                                                 const juce::Component& bottom, float designX) const
{
    // A 46-unit column, 5 px wider on each side, from 5 px above the top knob to 5 px below
    // 92 % of the bottom knob's height.
    const auto sx = scaleX();
    const auto t = top.getBounds(), b = bottom.getBounds();
    // At width 216 (sx = 1) the left panel spans x 3 to 59. Its bottom lies at b.y + round(0.92 *
    // b.height) + 5, since the height adds 10 to a top already 5 above the top knob.
    const juce::Rectangle<float> r ((float) (roundHalfEven (sx * designX) - 5), (float) (t.getY() - 5),
                                    (float) (roundHalfEven (sx * 46.0f) + 10),
                                    (float) (b.getY() + roundHalfEven (0.92f * (float) b.getHeight()) - t.getY() + 10));
    drawShadowedPanel (g, r, 5.0f, 0.45f);
}

//==============================================================================
void WendraxAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // logoBounds holds the value set by the last paint().
    if (logoBounds.contains (e.getPosition()))
        MakerPage::open();
}

//==============================================================================
void WendraxAudioProcessorEditor::BypassOverlay::paint (juce::Graphics& g)
{
    // Painted only while active; otherwise the overlay draws nothing and the controls show
    // through.
    if (active)
        g.fillAll (WendraxLook::bypassTint);
}

// getEventRelativeTo converts the position into the parent's coordinates, so the editor's own logo
// test sees editor coordinates.
void WendraxAudioProcessorEditor::BypassOverlay::mouseDown (const juce::MouseEvent& e)
{
    // Only reached if the overlay were made to take clicks: the editor beneath gets them.
    if (auto* parent = getParentComponent())
        parent->mouseDown (e.getEventRelativeTo (parent));
}
