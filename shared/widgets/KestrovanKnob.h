#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <memory>

#include "shared/widgets/KitVariant.h"

// One remembered pointer position of a drag: the knob angle at that moment and its fading alpha.
struct TrailTick
{
    float angle = 0.0f;
    float alpha = 1.0f;
};

// The kit's rotary knob: a rotary slider without text box whose painting and mouse gestures are
// its own. Values, range, interval, text conversion and listeners stay the slider's.
//
// The same class serves both builds of the kit. `variant` (default from the compile definition)
// decides the few behaviours in which the builds differ; the options of one build are ignored by
// the other, so each variant behaves exactly as its build.
class KestrovanKnob : public juce::Slider,
                     private juce::Timer
{
public:
    // The in-place value editor's look: a dark rounded box with an accent outline.
    class RoundedEditorLAF : public juce::LookAndFeel_V4
    {
    public:
        explicit RoundedEditorLAF (juce::Colour accent) : accentColour (accent) {}

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

        juce::Colour accentColour;
    };

    KestrovanKnob();
    ~KestrovanKnob() override;

    //==============================================================================
    // Callbacks: an unset callback is never called.
    std::function<void (bool)> onLinkToggle;          // after shift+double-click toggled `linked`
    std::function<void()> onReset;                    // after ctrl+double-click reset the value
    std::function<void (bool)> onInvertedLinkToggle;  // after alt+double-click toggled `invertedLinked`
    std::function<void (const juce::MouseEvent&)> onAltMouseDown; // alt+mouse-down instead of a drag
    std::function<void()> onKnobDragStart;            // pair variant: at the end of a drag start
    std::function<void()> onKnobDragEnd;              // pair variant: on every mouse-up

    // Options: clients write them and repaint.
    bool proportionalDrag = false;  // drags and wheel move the proportion (0..1) instead of the value
    bool showTexts = true;          // pair variant: value text and label; false centres the knob
    bool linked = false;            // dark-gold body
    bool invertedLinked = false;    // purple body, violet rim (wins over `linked`)
    bool arcHighlight = false;      // Wendrax variant: arc, pointer, trail and rim in violet
    float fontScale = 1.0f;         // factor on both text heights, read when the layout is computed
    bool continuousDrag = false;    // Wendrax variant: no stepping on drag and wheel
    double stepInterval = 0.0;      // Wendrax variant: step without shift (0 means 0.5)

    KitVariant variant = defaultKitVariant();

    //==============================================================================
    void setLabel (const juce::String& text);
    double getValueProportion();

    // Knob angle of a value in radians, clockwise from 12 o'clock (225 to 495 degrees).
    float angleForValue (double value);

    // Alpha byte of a float as the framework's colour routines compute it.
    static juce::uint8 alphaOf (float x) noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    void computeLayout();
    void showValueEditor();
    void commitValueEditor();
    void cancelValueEditor();
    void animateValueEditorOut();
    void closeValueEditor();

    bool isAnimating() const { return isTimerRunning(); }

    //==============================================================================
    // Geometry, valid while `layoutValid` (read by tests and the value editor).
    bool layoutValid = false;
    float radius = 0, bodyRadius = 0, arcRadius = 0, pointerOuterRadius = 0, pointerInnerRadius = 0;
    float centreX = 0, centreY = 0, valueTextY = 0;
    juce::Rectangle<float> bodyBounds, knobBounds;
    juce::Path trackArc, bodyCircle;
    juce::ColourGradient shadeGradient, highlightGradient, vignetteGradient;
    juce::Font valueFont { 14.0f }, labelFont { 14.0f };

    std::unique_ptr<RoundedEditorLAF> valueEditorLAF;
    std::unique_ptr<juce::TextEditor> valueEditor;

    juce::String name;       // the text last given to setLabel
    juce::String labelText;  // the text drawn as label

    // Gesture and animation state.
    bool dragging = false, fineAtAnchor = false, fineNow = false, editorClosing = false;
    float resetFlash = 0.0f, fineGlow = 0.0f;
    int dragStartScreenY = 0;
    double dragStartValue = 0.0;
    double fineStepAccumulator = 0.0;  // pair variant: shift during a proportional drag
    float lastTrailAngle = -999.0f;
    std::deque<TrailTick> trail;       // at most maxTrailTicks

    static constexpr size_t maxTrailTicks = 50;

private:
    bool isPair() const noexcept { return variant == KitVariant::pair; }
    double step (bool shift) const noexcept;
    double clampToRange (double v) const;
    void setValueFromGesture (double v);
    void startAnimationTimer();

    // What one paint needs to know of the value: its angle, the default's, and the colours they decide.
    struct Look
    {
        double value = 0.0;
        float angle = 0.0f, defaultAngle = 0.0f;
        bool atDefault = false, highlight = false;
        juce::Colour arcColour;
    };

    Look currentLook();
    bool showsTexts() const noexcept;
    juce::Colour rimColour (const Look&) const;
    juce::Colour pointerColour (const Look&) const;

    // The painting steps, in the order paint() takes them.
    void paintTrack (juce::Graphics&) const;
    void paintValueArc (juce::Graphics&, const Look&) const;
    void paintBody (juce::Graphics&) const;
    void paintRim (juce::Graphics&, const Look&) const;
    void paintFineRings (juce::Graphics&) const;
    void paintVignette (juce::Graphics&) const;
    void paintResetFlash (juce::Graphics&) const;
    void paintTrail (juce::Graphics&, const Look&) const;
    void paintPointer (juce::Graphics&, float angle, juce::Colour) const;
    void paintValueText (juce::Graphics&, double value);
    void paintLabel (juce::Graphics&) const;
    juce::Point<float> pointAt (float angle, float rho) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrovanKnob)
};
