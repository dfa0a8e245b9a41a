#include "shared/widgets/KestrovanKnob.h"

#include "shared/widgets/KitColours.h"
#include "shared/widgets/KitFonts.h"

#include <cmath>

namespace
{
    constexpr float sweepStart = 3.926991f;   // 225 degrees
    constexpr float sweepLength = 4.712389f;  // 270 degrees
    constexpr float sweepEnd = 8.6393795f;    // 495 degrees
    constexpr double defaultTolerance = 0.0001;
    constexpr int timerIntervalMs = 16;

    const juce::Colour editorBackground { 0xff1a1a1a };

    // Rounds halves away from zero.
    double roundToStep (double x, double step)
    {
        return std::round (x / step) * step;
    }

    // Rounds to the nearest integer, halves to even.
    int roundHalfEven (double x)
    {
        return (int) std::nearbyint (x);
    }
}

//==============================================================================
void KestrovanKnob::RoundedEditorLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                 juce::TextEditor&)
{
    g.setColour (editorBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
}

void KestrovanKnob::RoundedEditorLAF::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                              juce::TextEditor&)
{
    g.setColour (accentColour.withAlpha ((juce::uint8) 0xcc));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
}

//==============================================================================
KestrovanKnob::KestrovanKnob()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setScrollWheelEnabled (true);
    setOpaque (false);
}

KestrovanKnob::~KestrovanKnob()
{
    stopTimer();
    closeValueEditor();
}

//==============================================================================
void KestrovanKnob::setLabel (const juce::String& text)
{
    name = text;
    const auto lower = text.toLowerCase();
    labelText = lower.isEmpty() ? lower : lower.substring (0, 1).toUpperCase() + lower.substring (1);
    setTitle (text);
    setDescription ("Knob: " + text);
    repaint();
}

double KestrovanKnob::getValueProportion()
{
    return valueToProportionOfLength (getValue());
}

float KestrovanKnob::angleForValue (double value)
{
    const auto p = (float) valueToProportionOfLength (value);
    return p * sweepLength + sweepStart;
}

juce::uint8 KestrovanKnob::alphaOf (float x) noexcept
{
    if (! (x > 0.0f))
        return 0;
    if (x >= 1.0f)
        return 255;
    return (juce::uint8) roundHalfEven ((double) (x * 255.0f));
}

juce::Point<float> KestrovanKnob::pointAt (float angle, float rho) const noexcept
{
    return { centreX + rho * std::sin (angle), centreY - rho * std::cos (angle) };
}

double KestrovanKnob::step (bool shift) const noexcept
{
    if (shift)
        return 0.1;
    if (! isPair() && stepInterval > 0.0)
        return stepInterval;
    return 0.5;
}

double KestrovanKnob::clampToRange (double v) const
{
    return juce::jlimit (getMinimum(), getMaximum(), v);
}

void KestrovanKnob::setValueFromGesture (double v)
{
    setValue (clampToRange (v), juce::sendNotificationSync);
}

void KestrovanKnob::startAnimationTimer()
{
    if (! isTimerRunning())
        startTimer (timerIntervalMs);
}

//==============================================================================
void KestrovanKnob::resized()
{
    juce::Slider::resized();
    layoutValid = false;
}

void KestrovanKnob::computeLayout()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (w < 4.0f)
        return;

    const auto r = w / 2.0f;
    const auto b = 0.42f * r;
    radius = r;
    bodyRadius = b;
    arcRadius = pointerOuterRadius = 0.88f * r;
    pointerInnerRadius = b + 0.04f * r;

    centreX = w / 2.0f;
    centreY = (isPair() && ! showTexts) ? h / 2.0f : r;
    valueTextY = centreY + b + 2.0f;

    bodyBounds = { centreX - b, centreY - b, 2.0f * b, 2.0f * b };
    knobBounds = { centreX - r, centreY - r, 2.0f * r, 2.0f * r };

    trackArc.clear();
    trackArc.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, sweepStart, sweepEnd, true);

    bodyCircle.clear();
    bodyCircle.addEllipse (bodyBounds);

    shadeGradient = juce::ColourGradient (juce::Colour (0x00000000), centreX - 0.6f * b, centreY - 0.6f * b,
                                          juce::Colour (0x99000000), centreX + 0.8f * b, centreY + 0.8f * b, false);
    highlightGradient = juce::ColourGradient (juce::Colour (0x58ffffff), centreX - 0.6f * b, centreY - 0.6f * b,
                                              juce::Colour (0x00ffffff), centreX + 0.1f * b, centreY + 0.1f * b, false);
    vignetteGradient = juce::ColourGradient (juce::Colour (0x00000000), centreX, centreY,
                                             juce::Colour (0x55000000), centreX + 0.7f * b, centreY + 0.7f * b, true);

    valueFont = KitFonts::font (fontScale * juce::jlimit (10.5f, 14.5f, 0.18f * w + 0.5f));
    labelFont = KitFonts::font (fontScale * juce::jlimit (9.5f, 12.5f, 0.16f * w + 0.5f));

    layoutValid = true;
}

//==============================================================================
void KestrovanKnob::paintPointer (juce::Graphics& g, float angle, juce::Colour colour) const
{
    g.setColour (colour);
    g.drawLine (juce::Line<float> (pointAt (angle, pointerInnerRadius), pointAt (angle, pointerOuterRadius)), 1.3f);

    const auto s = 0.1f * radius;
    const auto sinA = std::sin (angle);
    const auto cosA = std::cos (angle);
    const auto apex = pointAt (angle, pointerOuterRadius);
    const juce::Point<float> base { apex.x - 1.5f * s * sinA, apex.y + 1.5f * s * cosA };
    const juce::Point<float> side { 0.5f * s * cosA, 0.5f * s * sinA };

    juce::Path tip;
    tip.addTriangle (apex, base + side, base - side);
    g.fillPath (tip);
}

void KestrovanKnob::paint (juce::Graphics& g)
{
    if (! layoutValid)
        computeLayout();

    // Too narrow to have any geometry: draw nothing at all.
    if (! layoutValid)
        return;

    const auto value = getValue();
    const auto defaultValue = getDoubleClickReturnValue();
    const auto a = angleForValue (value);
    const bool atDefault = std::abs (value - defaultValue) <= defaultTolerance;
    // An out-of-range default would give an angle outside the sweep (or none at all on a skewed range).
    const auto a0 = angleForValue (clampToRange (defaultValue));

    const bool highlight = arcHighlight && ! isPair();
    const auto arcColour = highlight ? KitColours::violet : KitColours::accent;
    const juce::PathStrokeType thinStroke (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Track.
    g.setColour (KitColours::knobTrack);
    g.strokePath (trackArc, thinStroke);

    // Value arc, from the default towards the value.
    if (! atDefault && std::abs (a - a0) > 0.001f)
    {
        juce::Path arc;
        arc.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, a0, a, true);

        g.setColour (isPair() ? KitColours::accentGlow : arcColour.withAlpha ((juce::uint8) 0x33));
        g.strokePath (arc, juce::PathStrokeType (5.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (arcColour);
        g.strokePath (arc, thinStroke);
    }

    // Body.
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (bodyCircle);
        g.setColour (invertedLinked ? KitColours::invertedBody
                                    : (linked ? KitColours::linkedBody : KitColours::knobBody));
        g.fillEllipse (bodyBounds);
        g.setGradientFill (shadeGradient);
        g.fillEllipse (bodyBounds);
        g.setGradientFill (highlightGradient);
        g.fillEllipse (bodyBounds);
    }

    // Rim.
    {
        juce::Colour rim;
        if (highlight)
            rim = KitColours::violet.withAlpha ((juce::uint8) 230);
        else
        {
            const auto base = invertedLinked ? KitColours::violet : KitColours::accent;
            if (atDefault)
                rim = KitColours::idleGrey;
            else if (linked || invertedLinked)
                rim = base.withAlpha ((juce::uint8) 230);
            else
                rim = base.withAlpha ((juce::uint8) 178);
        }
        g.setColour (rim);
        g.drawEllipse (bodyBounds, 2.5f);
    }

    // Fine-mode rings.
    if (fineGlow > 0.0f)
    {
        const auto ring = [&] (float rho, float alpha)
        {
            g.setColour (KitColours::accent.withAlpha (alphaOf (alpha)));
            g.drawEllipse (centreX - rho, centreY - rho, 2.0f * rho, 2.0f * rho, 4.0f * fineGlow);
        };
        ring (bodyRadius + 3.0f * fineGlow, fineGlow * 96.0f / 255.0f);
        ring (bodyRadius + 6.0f * fineGlow, fineGlow * 37.0f / 255.0f);
    }

    // Vignette.
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (bodyCircle);
        g.setGradientFill (vignetteGradient);
        g.fillEllipse (bodyBounds);
    }

    // Reset flash.
    if (resetFlash > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alphaOf (0.7f * resetFlash)),
                                                 centreX, centreY,
                                                 juce::Colour (0x00ffffff), centreX + radius, centreY, true));
        g.fillEllipse (knobBounds);
    }

    // Trail, oldest first.
    for (const auto& tick : trail)
        if (tick.alpha > 0.0f)
            paintPointer (g, tick.angle, arcColour.withAlpha (alphaOf (0.15f * tick.alpha)));

    // Pointer.
    paintPointer (g, a, highlight ? KitColours::violet : (atDefault ? KitColours::idleGrey : KitColours::accent));

    const bool texts = ! isPair() || showTexts;
    const auto w = (float) getWidth();

    if (texts && valueEditor == nullptr)
    {
        g.setFont (valueFont);
        g.setColour (KitColours::valueText);
        g.drawText (getTextFromValue (value), juce::Rectangle<float> (0.0f, valueTextY, w, 14.0f),
                    juce::Justification::centred, false);
    }

    if (texts)
    {
        g.setFont (labelFont);
        g.setColour (KitColours::knobLabel);
        g.drawText (labelText, juce::Rectangle<float> (0.0f, valueTextY + 14.0f, w, 13.0f),
                    juce::Justification::centred, false);
    }
}

//==============================================================================
void KestrovanKnob::mouseDown (const juce::MouseEvent& e)
{
    // A disabled knob ignores the user, as the framework's sliders do; values set by code
    // (a linked partner, an attachment) still apply.
    if (! isEnabled() || valueEditor != nullptr || editorClosing)
        return;

    if (e.mods.isAltDown())
    {
        if (onAltMouseDown)
            onAltMouseDown (e);
        return;
    }

    dragStartScreenY = e.getScreenY();
    dragStartValue = getValue();
    fineAtAnchor = fineNow = e.mods.isShiftDown();
    dragging = true;
    lastTrailAngle = -999.0f;
    trail.clear();
    if (isPair())
        fineStepAccumulator = 0.0;

    startAnimationTimer();

    if (isPair() && onKnobDragStart)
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

    if (shift != fineAtAnchor)
    {
        dragStartValue = getValue();
        dragStartScreenY = screenY;
        fineAtAnchor = shift;
        if (isPair())
            fineStepAccumulator = 0.0;
    }

    double v;

    if (proportionalDrag)
    {
        const auto dy = (double) (dragStartScreenY - screenY);
        dragStartScreenY = screenY;

        if (isPair() && shift)
        {
            fineStepAccumulator += 0.25 * dy;
            const auto n = std::trunc (fineStepAccumulator);
            if (n == 0.0)
                return;
            fineStepAccumulator -= n;
            v = clampToRange (getValue() + n);
        }
        else
        {
            const auto p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (getValue()) + dy * (shift ? 0.0008 : 0.003));
            v = proportionOfLengthToValue (p);
        }

        dragStartValue = v;
    }
    else
    {
        const auto d = (double) (dragStartScreenY - screenY) / (shift ? 2600.0 : 1200.0) * (getMaximum() - getMinimum());

        if (continuousDrag && ! isPair())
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

    if (isPair() && onKnobDragEnd)
        onKnobDragEnd();
}

void KestrovanKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
    {
        juce::Component::mouseWheelMove (e, wheel);   // on to the parent, as a disabled slider does
        return;
    }

    if (valueEditor != nullptr || editorClosing || wheel.deltaY == 0.0f)
        return;

    const bool shift = e.mods.isShiftDown();
    const double direction = wheel.deltaY > 0.0f ? 1.0 : -1.0;
    const auto current = getValue();
    double v;

    if (! isPair() && proportionalDrag)
    {
        const auto p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (current) + direction * (shift ? 0.005 : 0.02));
        v = proportionOfLengthToValue (p);
    }
    else if (! isPair() && continuousDrag)
    {
        // A step smaller than the slider's interval would be snapped straight back.
        const auto fraction = (shift ? 0.002 : 0.01) * (getMaximum() - getMinimum());
        v = current + direction * juce::jmax (fraction, getInterval());
    }
    else
    {
        const auto s = step (shift);
        v = roundToStep (current + direction * s, s);
    }

    setValueFromGesture (v);
}

void KestrovanKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Also the value editor: it could never take the keyboard focus, so it would never close.
    if (! isEnabled())
        return;

    if (e.mods.isCtrlDown())
    {
        setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
        resetFlash = 1.0f;
        trail.clear();
        startAnimationTimer();
        repaint();
        if (onReset)
            onReset();
        return;
    }

    if (e.mods.isShiftDown())
    {
        if (! onLinkToggle)
            return;
        linked = ! linked;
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

    if (editorClosing)
        return;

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

    const int w = getWidth();
    const int ew = roundHalfEven (0.5 * w);
    const int ex = (w - ew) / 2;
    const int ey = roundHalfEven ((double) valueTextY);

    valueEditor = std::make_unique<juce::TextEditor> (juce::String());
    valueEditorLAF = std::make_unique<RoundedEditorLAF> (KitColours::accent);
    valueEditor->setLookAndFeel (valueEditorLAF.get());

    const auto value = getValue();
    juce::String text;
    if (! isPair() && textFromValueFunction)
        text = textFromValueFunction (value);
    else
        text = juce::String (value, 2);

    // Font and text colour apply to text inserted after they are set, so they come first.
    valueEditor->setFont (KitFonts::font (juce::jlimit (10.0f, 14.0f, 0.18f * (float) w)));
    valueEditor->setColour (juce::TextEditor::backgroundColourId, editorBackground);
    valueEditor->setColour (juce::TextEditor::textColourId, KitColours::accent);
    valueEditor->setColour (juce::TextEditor::outlineColourId, KitColours::accent.withAlpha ((juce::uint8) 0xcc));
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, KitColours::accent);
    valueEditor->setJustification (juce::Justification::centred);
    valueEditor->setIndents (4, 2);

    valueEditor->setText (text, true);
    valueEditor->selectAll();

    juce::Component::SafePointer<KestrovanKnob> safe (this);
    valueEditor->onReturnKey = [safe] { if (safe != nullptr) safe->commitValueEditor(); };
    valueEditor->onFocusLost = [safe] { if (safe != nullptr) safe->commitValueEditor(); };
    valueEditor->onEscapeKey = [safe] { if (safe != nullptr) safe->cancelValueEditor(); };

    addAndMakeVisible (*valueEditor);
    valueEditor->setBounds (ex + ew / 4, ey + 8, ew / 2, 11);
    juce::Desktop::getInstance().getAnimator().animateComponent (valueEditor.get(), { ex, ey, ew, 22 },
                                                                 1.0f, 200, false, 0.0, 0.0);
    valueEditor->grabKeyboardFocus();
    repaint();
}

void KestrovanKnob::commitValueEditor()
{
    if (valueEditor == nullptr || editorClosing)
        return;

    editorClosing = true;

    const auto text = valueEditor->getText();
    const double x = (! isPair() && valueFromTextFunction) ? valueFromTextFunction (text)
                                                           : text.getDoubleValue();

    if (std::abs (x - getDoubleClickReturnValue()) <= defaultTolerance)
    {
        resetFlash = 1.0f;
        startAnimationTimer();
    }

    animateValueEditorOut();

    juce::Component::SafePointer<KestrovanKnob> safe (this);
    juce::MessageManager::callAsync ([safe, x]
    {
        auto* knob = safe.getComponent();
        if (knob == nullptr)
            return;

        knob->closeValueEditor();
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

    const auto b = valueEditor->getBounds();
    const juce::Rectangle<int> target (b.getX() + b.getWidth() / 2 - b.getWidth() / 4, b.getY() + 8,
                                       b.getWidth() / 2, b.getHeight() / 2);
    juce::Desktop::getInstance().getAnimator().animateComponent (valueEditor.get(), target, 0.0f, 180, false, 0.0, 0.0);
}

void KestrovanKnob::closeValueEditor()
{
    if (valueEditor == nullptr)
        return;

    juce::Desktop::getInstance().getAnimator().cancelAnimation (valueEditor.get(), false);

    // Deleting a focused editor hands its focus away; that must not commit it again.
    valueEditor->onReturnKey = nullptr;
    valueEditor->onFocusLost = nullptr;
    valueEditor->onEscapeKey = nullptr;
    valueEditor->setLookAndFeel (nullptr);

    auto editor = std::move (valueEditor);
    editor.reset();
    valueEditorLAF.reset();
}

//==============================================================================
void KestrovanKnob::timerCallback()
{
    if (! isVisible())
        return;

    bool active = false;

    if (dragging)
    {
        const auto a = angleForValue (getValue());
        if (std::abs (a - lastTrailAngle) > 0.001f)
        {
            trail.push_back ({ a, 1.0f });
            while (trail.size() > maxTrailTicks)
                trail.pop_front();
            lastTrailAngle = a;
        }
        active = true;
    }

    for (auto& tick : trail)
    {
        if (tick.alpha > 0.0f)
        {
            tick.alpha = juce::jmax (0.0f, tick.alpha - 1.0f / 120.0f);
            if (tick.alpha > 0.0f)
                active = true;
        }
    }

    if (resetFlash > 0.0f)
    {
        resetFlash = juce::jmax (0.0f, resetFlash - 1.0f / 18.0f);
        active = true;
    }

    if (fineNow)
    {
        if (fineGlow < 1.0f)
        {
            fineGlow = juce::jmin (1.0f, fineGlow + 0.125f);
            repaint();
        }
        else if (! active)
        {
            if (! dragging)
                stopTimer();
            return;
        }
    }
    else
    {
        if (fineGlow > 0.0f)
        {
            fineGlow = juce::jmax (0.0f, fineGlow - 1.0f / 12.0f);
            repaint();
        }
        else if (! active)
        {
            if (! dragging)
                stopTimer();
            return;
        }
    }

    repaint();
}
