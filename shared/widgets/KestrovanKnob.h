#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "shared/widgets/KeyboardLoan.h"
#include "shared/widgets/KitVariant.h"
#include "shared/widgets/KnobAnimation.h"
#include "shared/widgets/KnobModel.h"
#include "shared/widgets/OnScreen.h"

// The kit's rotary knob: a rotary slider without text box whose painting and mouse gestures are
// its own. Values, range, interval, text conversion and listeners stay the slider's; clients
// set the options and callbacks below and follow a change of an option with a repaint.
//
// The same class serves both builds of the kit (KitVariant.h): each build reads only its own
// options below and ignores the other build's, so setting them never changes its behaviour.
class KestrovanKnob : public juce::Slider,
                     private juce::Timer
{
public:
    KestrovanKnob();
    ~KestrovanKnob() override;

    //==============================================================================
    // Callbacks: an unset callback is never called.
    std::function<void (bool)> onLinkToggle;          // after shift+double-click toggled `linked`
    std::function<void()> onReset;                    // after ctrl+double-click reset the value
    std::function<void (bool)> onInvertedLinkToggle;  // after alt+double-click toggled `invertedLinked`
    std::function<void (const juce::MouseEvent&)> onAltMouseDown; // alt+mouse-down instead of a drag
    std::function<void()> onKnobDragStart;            // pair build: at the end of a drag start
    std::function<void()> onKnobDragEnd;              // pair build: on every mouse-up

    // Options: clients write them and repaint.
    bool proportionalDrag = false;  // drags and wheel move the proportion (0..1) instead of the value
    bool showTexts = true;          // pair build: value text and label; false centres the knob
    bool linked = false;            // dark-gold body
    bool invertedLinked = false;    // purple body, violet rim (wins over `linked`)
    bool arcHighlight = false;      // Wendrax build: arc, pointer, trail and rim in violet
    float fontScale = 1.0f;         // factor on both text heights, read when the layout is computed
    bool continuousDrag = false;    // Wendrax build: no stepping on drag and wheel
    double stepInterval = 0.0;      // Wendrax build: step without shift (0 means 0.5)

    //==============================================================================
    // Sets the label (and the accessibility title and description); editors call it again
    // when they switch language.
    void setLabel (const juce::String& text);

    // The current value as a proportion (0..1) of the range.
    double getValueProportion();

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    // The in-place value editor's look: a dark rounded box with an accent outline.
    class RoundedEditorLAF : public juce::LookAndFeel_V4
    {
    public:
        explicit RoundedEditorLAF (juce::Colour accent) : accentColour (accent) {}

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

        juce::Colour accentColour;
    };

    // What one paint needs to know of the value: its angle, the default's, and the colours they decide.
    struct Look
    {
        double value = 0.0;
        float angle = 0.0f, defaultAngle = 0.0f;
        bool atDefault = false, highlight = false;
        juce::Colour arcColour;
    };

    // Tests advance the animation timer by hand.
    friend struct KnobTestAccess;

    void timerCallback() override;
    void startAnimationTimer();

    float angleForValue (double value);
    double step (bool shift) const noexcept;
    double clampToRange (double v) const;
    void setValueFromGesture (double v);

    void computeLayout();
    bool showsTexts() const noexcept;
    Look currentLook();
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

    void showValueEditor();
    void commitValueEditor();
    void cancelValueEditor();
    void animateValueEditorOut();
    void closeValueEditor();

    //==============================================================================
    // Geometry, valid while `layoutValid`: the layout's numbers and what is built from them once.
    bool layoutValid = false;
    KnobModel::Layout geometry;
    juce::Path trackArc, bodyCircle;
    juce::ColourGradient shadeGradient, highlightGradient, vignetteGradient;
    juce::Font valueFont { 14.0f }, labelFont { 14.0f };

    std::unique_ptr<RoundedEditorLAF> valueEditorLAF;
    std::unique_ptr<juce::TextEditor> valueEditor;
    KeyboardLoan keyboardLoan;   // the value editor types with the host's keyboard while it is open

    juce::String labelText;  // the label as drawn; the text given is the accessibility title

    // Gesture state.
    bool dragging = false, fineAtAnchor = false, fineNow = false, editorClosing = false;
    int dragStartScreenY = 0;
    double dragStartValue = 0.0;
    double fineStepAccumulator = 0.0;  // pair build: shift during a proportional drag

    KnobAnimation animation;
    OnScreenPace pace { *this, *this };   // the animation timer's
    bool animationPaused = false;          // hidden before it came to rest

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrovanKnob)
};
