/*
 * A rotary knob that draws itself from cached geometry and handles the mouse with its own gestures
 * instead of the slider's. Paint rebuilds the layout only after resized or a link toggle clears
 * layoutValid, takes one Look of the current value, and stacks the layers from track to label.
 * Drags, wheel steps and typed values all go through clampToRange before setValue. Ctrl, Shift and
 * Alt double-clicks reset the value or toggle links, and a plain one opens the value editor. The
 * editor closes in two steps: commit or cancel sets editorClosing and starts the fade, then a
 * queued call deletes it, and gestures are ignored while editorClosing is set.
 */
#include "shared/widgets/KestrovanKnob.h"

#include "shared/maths/NumberText.h"
#include "shared/widgets/KitColours.h"
#include "shared/widgets/KitFonts.h"

#include <cmath>

namespace
{
    // A value within this of the double-click return value counts as at the default: the arc is
    // hidden and the rim and pointer go grey. A typed value this close also flashes.
    constexpr double defaultTolerance = 0.0001;
    constexpr juce::uint8 editorOutlineAlpha = 0xcc;

    // Built once on first use and shared by the track and the value arc's thin core.
    const juce::PathStrokeType& thinStroke()
    {
        static const juce::PathStrokeType stroke (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        return stroke;
    }

    // Rounds halves away from zero.
    double roundToStep (double x, double step)
    {
        // For example, x = 2.3 with step 0.5 gives round (4.6) = 5, so 2.5. x = -0.25 gives round
        // (-0.5) = -1, so -0.5.
        return std::round (x / step) * step;
    }
}

//==============================================================================
void KestrovanKnob::RoundedEditorLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                 juce::TextEditor&)
{
    g.setColour (KitColours::editorBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
}

void KestrovanKnob::RoundedEditorLAF::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                              juce::TextEditor&)
{
    g.setColour (accentColour.withAlpha (editorOutlineAlpha));
    // Inset by half a pixel so the 1 px line falls on pixel centres inside the editor's bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
}

//==============================================================================
KestrovanKnob::KestrovanKnob()
{
    // No text box, because the knob paints its own value text and label. The mouse overrides below
    // never call the slider's own drag handling.
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setScrollWheelEnabled (true);
    setOpaque (false);
}

KestrovanKnob::~KestrovanKnob()
{
    // The timer stops first so no callback repaints during destruction. Closing the editor then
    // clears its callbacks, deletes it and its look, and ends the keyboard loan.
    stopTimer();
    closeValueEditor();
}

//==============================================================================
void KestrovanKnob::setLabel (const juce::String& text)
{
    labelText = KnobModel::labelTextFor (text);
    setTitle (text);
    setDescription ("Knob: " + text);
    repaint();
}

double KestrovanKnob::getValueProportion()
{
    // Goes through the slider's proportion, so a skewed range maps to the same angle that a
    // proportional drag moves through.
    return valueToProportionOfLength (getValue());
}

float KestrovanKnob::angleForValue (double value)
{
    return KnobModel::angleFor (valueToProportionOfLength (value));
}

double KestrovanKnob::step (bool shift) const noexcept
{
    // The step that drags and wheel moves round to. Shift gives fine steps of 0.1. Without Shift,
    // the pair kit ignores stepInterval and always uses 0.5.
    if (shift)
        return 0.1;
    if (! isPairKit && stepInterval > 0.0)
        return stepInterval;
    return 0.5;
}

double KestrovanKnob::clampToRange (double v) const
{
    return juce::jlimit (getMinimum(), getMaximum(), v);
}

void KestrovanKnob::setValueFromGesture (double v)
{
    // Gestures can overshoot, as a drag past the end or a wheel step at a limit does, so the value
    // is clamped first. The synchronous notification reaches listeners before the mouse handler
    // returns.
    setValue (clampToRange (v), juce::sendNotificationSync);
}

void KestrovanKnob::startAnimationTimer()
{
    // pace.start runs only when the timer is idle, so gestures that arrive while it runs don't
    // restart it.
    animationPaused = false;
    if (! isTimerRunning())
        pace.start();
}

//==============================================================================
void KestrovanKnob::resized()
{
    juce::Slider::resized();
    // The layout is rebuilt lazily, on the next paint or when the value editor opens.
    layoutValid = false;
}

void KestrovanKnob::computeLayout()
{
    // When layoutFor gives nothing, the cached geometry, paths and fonts stay as they were and
    // layoutValid stays false. Paint then draws nothing and tries again on the next paint.
    const auto layout = KnobModel::layoutFor (getWidth(), getHeight(), ! showsTexts(), fontScale);

    if (! layout)
        return;

    geometry = *layout;
    const auto& l = geometry;
    const auto b = l.bodyRadius;

    trackArc = l.trackArc();

    bodyCircle.clear();
    bodyCircle.addEllipse (l.bodyBounds);

    // The shade runs from transparent at the upper left (-0.6 b) to full shade at the lower right
    // (+0.8 b), and the highlight runs the other way. With b = 20 the shade spans from 12 px above
    // and left of the centre to 16 px below and right.
    shadeGradient = juce::ColourGradient (KitColours::bodyShade.withAlpha ((juce::uint8) 0), l.centreX - 0.6f * b, l.centreY - 0.6f * b,
                                          KitColours::bodyShade, l.centreX + 0.8f * b, l.centreY + 0.8f * b, false);
    highlightGradient = juce::ColourGradient (KitColours::bodyHighlight, l.centreX - 0.6f * b, l.centreY - 0.6f * b,
                                              KitColours::bodyHighlight.withAlpha ((juce::uint8) 0), l.centreX + 0.1f * b, l.centreY + 0.1f * b, false);
    // Radial: the radius is the distance between the two points, 0.7 b × √2 ≈ 0.99 b. The vignette
    // is clear at the centre and darkest at the body's edge.
    vignetteGradient = juce::ColourGradient (KitColours::bodyVignette.withAlpha ((juce::uint8) 0), l.centreX, l.centreY,
                                             KitColours::bodyVignette, l.centreX + 0.7f * b, l.centreY + 0.7f * b, true);

    valueFont = KitFonts::font (l.valueFontHeight);
    labelFont = KitFonts::font (l.labelFontHeight);

    layoutValid = true;
}

//==============================================================================
KestrovanKnob::Look KestrovanKnob::currentLook()
{
    // Gathered once per paint so every layer agrees on the value, its angle and whether it sits at
    // the default.
    Look look;
    look.value = getValue();
    look.angle = angleForValue (look.value);

    const auto defaultValue = getDoubleClickReturnValue();
    look.atDefault = std::abs (look.value - defaultValue) <= defaultTolerance;
    // An out-of-range default would give an angle outside the sweep (or none at all on a skewed range).
    look.defaultAngle = angleForValue (clampToRange (defaultValue));

    // The violet highlight exists only outside the pair kit, whatever arcHighlight says.
    look.highlight = arcHighlight && ! isPairKit;
    look.arcColour = look.highlight ? KitColours::violet : KitColours::accent;
    return look;
}

void KestrovanKnob::paint (juce::Graphics& g)
{
    // Called before the early returns, so every paint reaches the pace even when nothing is drawn.
    pace.painted();

    if (! layoutValid)
        computeLayout();

    // Too narrow to have any geometry: draw nothing at all.
    if (! layoutValid)
        return;

    const auto look = currentLook();

    // The order is the stacking order: track and value arc under the body, then rim, rings and
    // vignette over it, then the reset flash, the trail and the pointer, and the texts last.
    paintTrack (g);
    paintValueArc (g, look);
    paintBody (g);
    paintRim (g, look);
    paintFineRings (g);
    paintVignette (g);
    paintResetFlash (g);
    paintTrail (g, look);
    paintPointer (g, look.angle, pointerColour (look));
    paintValueText (g, look.value);
    paintLabel (g);
}

void KestrovanKnob::paintTrack (juce::Graphics& g) const
{
    g.setColour (KitColours::knobTrack);
    g.strokePath (trackArc, thinStroke());
}

// From the default towards the value, in either direction.
void KestrovanKnob::paintValueArc (juce::Graphics& g, const Look& look) const
{
    // Also skipped when the two angles are within 0.001 rad of each other, as when an out-of-range
    // default clamps to the value's own end, which would give a zero-length arc.
    if (look.atDefault || std::abs (look.angle - look.defaultAngle) <= 0.001f)
        return;

    juce::Path arc;
    // addCentredArc takes the angles in either order, so the arc runs from the default to the
    // value whether the value lies above or below it.
    arc.addCentredArc (geometry.centreX, geometry.centreY, geometry.arcRadius, geometry.arcRadius, 0.0f, look.defaultAngle, look.angle, true);

    // A wide faint stroke under the thin core makes the glow.
    g.setColour (isPairKit ? KitColours::accentGlow : look.arcColour.withAlpha ((juce::uint8) 0x33));
    g.strokePath (arc, juce::PathStrokeType (5.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (look.arcColour);
    g.strokePath (arc, thinStroke());
}

void KestrovanKnob::paintBody (juce::Graphics& g) const
{
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (bodyCircle);
    // Inverted linking wins over plain linking. Both toggles come from double-clicks and can be on
    // together.
    g.setColour (invertedLinked ? KitColours::invertedBody
                                : (linked ? KitColours::linkedBody : KitColours::knobBody));
    g.fillEllipse (geometry.bodyBounds);
    g.setGradientFill (shadeGradient);
    g.fillEllipse (geometry.bodyBounds);
    g.setGradientFill (highlightGradient);
    g.fillEllipse (geometry.bodyBounds);
}

void KestrovanKnob::paintRim (juce::Graphics& g, const Look& look) const
{
    g.setColour (rimColour (look));
    g.drawEllipse (geometry.bodyBounds, 2.5f);
}

juce::Colour KestrovanKnob::rimColour (const Look& look) const
{
    // Rim alpha: 230 for highlight or either link, 178 for an unlinked value off its default.
    if (look.highlight)
        return KitColours::violet.withAlpha ((juce::uint8) 230);

    if (look.atDefault)
        return KitColours::idleGrey;

    const auto base = invertedLinked ? KitColours::violet : KitColours::accent;
    return base.withAlpha ((juce::uint8) (linked || invertedLinked ? 230 : 178));
}

void KestrovanKnob::paintFineRings (juce::Graphics& g) const
{
    // Rings grow with the glow. At a glow of 1 they sit 3 and 6 px outside the body, 4 px thick,
    // at alphas 96 and 37 out of 255.
    const auto fineGlow = animation.getFineGlow();

    if (fineGlow <= 0.0f)
        return;

    const auto ring = [&] (float rho, float alpha)
    {
        g.setColour (KitColours::accent.withAlpha (KitColours::alphaOf (alpha)));
        g.drawEllipse (geometry.centreX - rho, geometry.centreY - rho, 2.0f * rho, 2.0f * rho, 4.0f * fineGlow);
    };
    ring (geometry.bodyRadius + 3.0f * fineGlow, fineGlow * 96.0f / 255.0f);
    ring (geometry.bodyRadius + 6.0f * fineGlow, fineGlow * 37.0f / 255.0f);
}

void KestrovanKnob::paintVignette (juce::Graphics& g) const
{
    // Clipped like the body, so the radial gradient darkens only inside the circle.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (bodyCircle);
    g.setGradientFill (vignetteGradient);
    g.fillEllipse (geometry.bodyBounds);
}

void KestrovanKnob::paintResetFlash (juce::Graphics& g) const
{
    const auto resetFlash = animation.getResetFlash();

    if (resetFlash <= 0.0f)
        return;

    // Radial, from 0.7 × flash alpha at the centre to clear at the knob's radius. It fades as the
    // animation lowers the flash value.
    g.setGradientFill (juce::ColourGradient (KitColours::resetFlash.withAlpha (KitColours::alphaOf (0.7f * resetFlash)), geometry.centreX, geometry.centreY,
                                             KitColours::resetFlash.withAlpha ((juce::uint8) 0), geometry.centreX + geometry.radius, geometry.centreY, true));
    g.fillEllipse (geometry.knobBounds);
}

// Oldest first: each tick is a faint copy of the pointer.
void KestrovanKnob::paintTrail (juce::Graphics& g, const Look& look) const
{
    // Each trail copy uses the arc colour at 15 % of its own alpha, and fully faded copies are
    // skipped.
    for (const auto& tick : animation.getTrail())
        if (tick.alpha > 0.0f)
            paintPointer (g, tick.angle, look.arcColour.withAlpha (KitColours::alphaOf (0.15f * tick.alpha)));
}

juce::Colour KestrovanKnob::pointerColour (const Look& look) const
{
    if (look.highlight)
        return KitColours::violet;

    return look.atDefault ? KitColours::idleGrey : KitColours::accent;
}

// The pointer line, then its arrow tip.
void KestrovanKnob::paintPointer (juce::Graphics& g, float angle, juce::Colour colour) const
{
    g.setColour (colour);
    g.drawLine (juce::Line<float> (geometry.pointAt (angle, geometry.pointerInnerRadius), geometry.pointAt (angle, geometry.pointerOuterRadius)), 1.3f);

    // The tip is 1.5 s long and s wide. Its base lies 1.5 s from the apex along (-sin a, cos a),
    // and side is a half-width of 0.5 s at right angles to that. With a radius of 40, s is 4,
    // giving a tip 6 px long and 4 px wide.
    const auto s = 0.1f * geometry.radius;
    const auto sinA = std::sin (angle);
    const auto cosA = std::cos (angle);
    const auto apex = geometry.pointAt (angle, geometry.pointerOuterRadius);
    const juce::Point<float> base { apex.x - 1.5f * s * sinA, apex.y + 1.5f * s * cosA };
    const juce::Point<float> side { 0.5f * s * cosA, 0.5f * s * sinA };

    juce::Path tip;
    tip.addTriangle (apex, base + side, base - side);
    g.fillPath (tip);
}

bool KestrovanKnob::showsTexts() const noexcept
{
    // Knobs outside the pair kit always show their texts. Pair kit knobs show them only when
    // showTexts is set.
    return ! isPairKit || showTexts;
}

// Hidden while the value editor shows the value instead.
void KestrovanKnob::paintValueText (juce::Graphics& g, double value)
{
    if (! showsTexts() || valueEditor != nullptr)
        return;

    g.setFont (valueFont);
    g.setColour (KitColours::valueText);
    // A 14 px value row at valueTextY, with the 13 px label row directly below it.
    g.drawText (getTextFromValue (value), juce::Rectangle<float> (0.0f, geometry.valueTextY, (float) getWidth(), 14.0f),
                juce::Justification::centred, false);
}

void KestrovanKnob::paintLabel (juce::Graphics& g) const
{
    if (! showsTexts())
        return;

    g.setFont (labelFont);
    g.setColour (KitColours::knobLabel);
    g.drawText (labelText, juce::Rectangle<float> (0.0f, geometry.valueTextY + 14.0f, (float) getWidth(), 13.0f),
                juce::Justification::centred, false);
}

//==============================================================================
void KestrovanKnob::mouseDown (const juce::MouseEvent& e)
{
    // A disabled knob ignores the user, as the framework's sliders do; values set by code
    // (a linked partner, an attachment) still apply.
    if (! isEnabled() || valueEditor != nullptr || editorClosing)
        return;

    // An Alt click goes only to the callback and starts no drag.
    if (e.mods.isAltDown())
    {
        if (onAltMouseDown)
            onAltMouseDown (e);
        return;
    }

    // The anchor: a non-proportional drag measures every move from this screen Y and value.
    dragStartScreenY = e.getScreenY();
    dragStartValue = getValue();
    // fineAtAnchor records the Shift state the anchor was taken with, so mouseDrag can re-anchor
    // when it changes.
    fineAtAnchor = fineNow = e.mods.isShiftDown();
    dragging = true;
    animation.startDrag();
    if (isPairKit)
        fineStepAccumulator = 0.0;

    startAnimationTimer();

    if (isPairKit && onKnobDragStart)
        onKnobDragStart();

    repaint();
}

void KestrovanKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! isEnabled())
        return;

    const bool shift = e.mods.isShiftDown();
    const int screenY = e.getScreenY();
    fineNow = shift;

    // Pressing or releasing Shift mid-drag re-anchors at the current value and position. Without
    // this, the new sensitivity would apply to the whole distance already dragged and the value
    // would jump.
    if (shift != fineAtAnchor)
    {
        dragStartValue = getValue();
        dragStartScreenY = screenY;
        fineAtAnchor = shift;
        if (isPairKit)
            fineStepAccumulator = 0.0;
    }

    double v;

    if (proportionalDrag)
    {
        // Screen Y grows downwards, so moving up gives a positive dy. Proportional mode works in
        // increments from the previous event, not from the anchor.
        const auto dy = (double) (dragStartScreenY - screenY);
        dragStartScreenY = screenY;

        if (isPairKit && shift)
        {
            // Fine mode in the pair kit moves a quarter unit per pixel and applies only whole
            // units. 3 px gives 0.75, so nothing happens. 2 px more gives 1.25, so the value moves
            // by 1 and 0.25 is kept.
            fineStepAccumulator += 0.25 * dy;
            const auto n = std::trunc (fineStepAccumulator);
            if (n == 0.0)
                return;
            fineStepAccumulator -= n;
            v = clampToRange (getValue() + n);
        }
        else
        {
            // 0.003 of the travel per pixel, so about 333 px covers the full range, or 1250 px
            // with Shift.
            const auto p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (getValue()) + dy * (shift ? 0.0008 : 0.003));
            v = proportionOfLengthToValue (p);
        }

        // Kept in step so a Shift change re-anchors at the value actually reached.
        dragStartValue = v;
    }
    else
    {
        // The full range spans 1200 px (2600 with Shift) from the anchor. For a range of 0 to 100,
        // 60 px up gives +5. Stepped mode then rounds the result to 0.5, or 0.1 with Shift.
        const auto d = (double) (dragStartScreenY - screenY) / (shift ? 2600.0 : 1200.0) * (getMaximum() - getMinimum());

        if (continuousDrag && ! isPairKit)
            v = dragStartValue + d;
        else
            v = roundToStep (dragStartValue + d, step (shift));
    }

    setValueFromGesture (v);
}

void KestrovanKnob::mouseUp (const juce::MouseEvent&)
{
    // A drag that began before the knob was disabled still ends here.
    if (! dragging && ! isEnabled())
        return;

    dragging = false;
    fineNow = false;

    // An enabled knob reaches this even after a click that started no drag, such as an Alt click,
    // so onKnobDragEnd can come without a matching onKnobDragStart.
    if (isPairKit && onKnobDragEnd)
        onKnobDragEnd();
}

void KestrovanKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
    {
        juce::Component::mouseWheelMove (e, wheel);   // on to the parent, as a disabled slider does
        return;
    }

    // deltaY of zero, as from a purely horizontal scroll, does nothing.
    if (valueEditor != nullptr || editorClosing || wheel.deltaY == 0.0f)
        return;

    const bool shift = e.mods.isShiftDown();
    // Only the sign is used: each wheel event moves one step, however large its delta.
    const double direction = wheel.deltaY > 0.0f ? 1.0 : -1.0;
    const auto current = getValue();
    double v;

    if (! isPairKit && proportionalDrag)
    {
        // 2 % of the travel per event, or 0.5 % with Shift: 50 events cover the whole range.
        const auto p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (current) + direction * (shift ? 0.005 : 0.02));
        v = proportionOfLengthToValue (p);
    }
    else if (! isPairKit && continuousDrag)
    {
        // A step smaller than the slider's interval would be snapped straight back.
        const auto fraction = (shift ? 0.002 : 0.01) * (getMaximum() - getMinimum());
        // For example, a range of 0 to 1000 with an interval of 20 gives a fraction of 10, so the
        // step is 20.
        v = current + direction * juce::jmax (fraction, getInterval());
    }
    else
    {
        const auto s = step (shift);
        // Rounding after adding keeps values on the step grid. Going up from 2.3 with step 0.5
        // gives 2.8, which rounds to 3.0.
        v = roundToStep (current + direction * s, s);
    }

    setValueFromGesture (v);
}

void KestrovanKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Also the value editor: it could never take the keyboard focus, so it would never close.
    if (! isEnabled())
        return;

    // The reset also flashes and clears the trail, so old pointer copies don't sweep across from
    // the previous value. It skips clampToRange and sets the return value as it stands.
    if (e.mods.isCtrlDown())
    {
        setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
        animation.flash();
        animation.clearTrail();
        startAnimationTimer();
        repaint();
        if (onReset)
            onReset();
        return;
    }

    // With no callback set, the double-click does nothing, so the linked state never changes
    // without a listener to hear it.
    if (e.mods.isShiftDown())
    {
        if (! onLinkToggle)
            return;
        linked = ! linked;
        // Forces computeLayout on the next paint.
        layoutValid = false;
        repaint();
        onLinkToggle (linked);
        return;
    }

    if (e.mods.isAltDown())
    {
        if (! onInvertedLinkToggle)
            return;
        invertedLinked = ! invertedLinked;
        layoutValid = false;
        repaint();
        onInvertedLinkToggle (invertedLinked);
        return;
    }

    // While the editor fades out, a double-click neither reopens nor recommits it.
    if (editorClosing)
        return;

    // A double-click on the knob while the editor is open commits the typed text.
    if (valueEditor != nullptr)
        commitValueEditor();
    else
        showValueEditor();
}

//==============================================================================
void KestrovanKnob::showValueEditor()
{
    if (valueEditor != nullptr)
        return;

    if (! layoutValid)
        computeLayout();

    // Start bounds, end bounds, alpha and duration of the opening animation come from KnobModel.
    const auto opening = KnobModel::editorOpening (getWidth(), geometry.valueTextY);

    valueEditor = std::make_unique<juce::TextEditor> (juce::String());
    // The knob owns the look next to the editor, and closeValueEditor detaches it before deleting
    // either.
    valueEditorLAF = std::make_unique<RoundedEditorLAF> (KitColours::accent);
    valueEditor->setLookAndFeel (valueEditorLAF.get());
    // The look goes with the editor; the editor's right-click menu would take the look and
    // could outlive both.
    valueEditor->setPopupMenuEnabled (false);

    const auto value = getValue();
    juce::String text;
    // Outside the pair kit, the slider's textFromValueFunction formats the value when one is set.
    // Otherwise, and always in the pair kit, the value is shown with two decimals.
    if (! isPairKit && textFromValueFunction)
        text = textFromValueFunction (value);
    else
        text = juce::String (value, 2);

    // Font and text colour apply to text inserted after they are set, so they come first.
    valueEditor->setFont (KitFonts::font (KnobModel::editorFontHeight (getWidth())));
    valueEditor->setColour (juce::TextEditor::backgroundColourId, KitColours::editorBackground);
    valueEditor->setColour (juce::TextEditor::textColourId, KitColours::accent);
    valueEditor->setColour (juce::TextEditor::outlineColourId, KitColours::accent.withAlpha (editorOutlineAlpha));
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, KitColours::accent);
    valueEditor->setJustification (juce::Justification::centred);
    valueEditor->setIndents (4, 2);

    valueEditor->setText (text, true);
    // Everything is selected so the first key typed replaces the old value.
    valueEditor->selectAll();

    juce::Component::SafePointer<KestrovanKnob> safe (this);
    // The callbacks hold a SafePointer, so one that fires once the knob is gone does nothing.
    valueEditor->onReturnKey = [safe] { if (safe != nullptr) safe->commitValueEditor(); };
    valueEditor->onFocusLost = [safe] { if (safe != nullptr) safe->commitValueEditor(); };
    valueEditor->onEscapeKey = [safe] { if (safe != nullptr) safe->cancelValueEditor(); };

    addAndMakeVisible (*valueEditor);
    valueEditor->setBounds (opening.from);
    juce::Desktop::getInstance().getAnimator().animateComponent (valueEditor.get(), opening.to, opening.alpha,
                                                                 opening.milliseconds, false, 0.0, 0.0);
    // Paired with keyboardLoan.end in closeValueEditor.
    keyboardLoan.begin (*valueEditor);
    repaint();
}

void KestrovanKnob::commitValueEditor()
{
    if (valueEditor == nullptr || editorClosing)
        return;

    // Set at once, so the focus loss that follows Return, or a second double-click, cannot commit
    // again while the editor fades.
    editorClosing = true;

    const auto text = valueEditor->getText();
    // Must mirror the editor's text format: the slider's parser where its formatter was used,
    // otherwise NumberText::leadingNumber.
    const double x = (! isPairKit && valueFromTextFunction) ? valueFromTextFunction (text)
                                                           : NumberText::leadingNumber (text.toRawUTF8());

    // A typed default flashes the same way a Ctrl double-click reset does.
    if (std::abs (x - getDoubleClickReturnValue()) <= defaultTolerance)
    {
        animation.flash();
        startAnimationTimer();
    }

    animateValueEditorOut();

    juce::Component::SafePointer<KestrovanKnob> safe (this);
    // The close is queued on the message loop, so the editor is not deleted from inside its own
    // Return or focus callback. The value is applied only after the editor is gone.
    juce::MessageManager::callAsync ([safe, x]
    {
        auto* knob = safe.getComponent();
        if (knob == nullptr)
            return;

        knob->closeValueEditor();
        // Cleared only after the editor is deleted, so gestures stay ignored until then.
        knob->editorClosing = false;
        // A text that reads as no number at all leaves the value alone; infinities clamp.
        if (! std::isnan (x))
            knob->setValue (knob->clampToRange (x), juce::sendNotificationSync);
        knob->repaint();
    });
}

void KestrovanKnob::cancelValueEditor()
{
    if (valueEditor == nullptr || editorClosing)
        return;

    editorClosing = true;
    animateValueEditorOut();

    juce::Component::SafePointer<KestrovanKnob> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        auto* knob = safe.getComponent();
        if (knob == nullptr)
            return;

        knob->closeValueEditor();
        knob->editorClosing = false;
        knob->repaint();
    });
}

void KestrovanKnob::animateValueEditorOut()
{
    if (valueEditor == nullptr)
        return;

    // The closing animation's target is worked out from wherever the editor currently sits.
    const auto closing = KnobModel::editorClosing (valueEditor->getBounds());
    juce::Desktop::getInstance().getAnimator().animateComponent (valueEditor.get(), closing.to, closing.alpha,
                                                                 closing.milliseconds, false, 0.0, 0.0);
}

void KestrovanKnob::closeValueEditor()
{
    if (valueEditor == nullptr)
        return;

    // The false leaves the editor where the animation had reached rather than moving it to the
    // target first.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (valueEditor.get(), false);

    // Deleting a focused editor hands its focus away; that must not commit it again.
    valueEditor->onReturnKey = nullptr;
    valueEditor->onFocusLost = nullptr;
    valueEditor->onEscapeKey = nullptr;
    valueEditor->setLookAndFeel (nullptr);

    // Moving the editor out first leaves valueEditor null while it is destroyed, so anything
    // re-entered during deletion sees no open editor.
    auto editor = std::move (valueEditor);
    editor.reset();
    // The look is released only after the editor that used it is gone.
    valueEditorLAF.reset();
    keyboardLoan.end();
}

//==============================================================================
void KestrovanKnob::timerCallback()
{
    // The number of animation steps this tick covers, passed to animation.advance below.
    const int steps = pace.tick();

    // A hidden knob keeps its animations where they are, and its timer rests until it shows.
    if (! isVisible())
    {
        stopTimer();
        animationPaused = true;
        return;
    }

    // advance answers whether anything still moves. Once the drag, glow, flash and trail have all
    // settled, the timer stops until the next gesture restarts it.
    if (animation.advance (dragging, angleForValue (getValue()), fineNow, steps))
        repaint();
    else
        stopTimer();
}

void KestrovanKnob::visibilityChanged()
{
    juce::Slider::visibilityChanged();

    // Resumes only a timer that timerCallback paused for hiding, not one that stopped because the
    // animation settled.
    if (animationPaused && isVisible())
        startAnimationTimer();
}
