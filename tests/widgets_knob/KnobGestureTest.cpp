// Mouse gestures of the knob in both builds: drags, wheel, double-clicks and the animation timer.
#include "KnobTestSupport.h"

using namespace knobtest;

namespace
{
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    // A drag: press at y = 500, then move through the given y positions (modifiers per move).
    struct Move { float y; int mods; };

    double drag (KestrovanKnob& knob, int downMods, std::initializer_list<Move> moves, bool release = true)
    {
        knob.mouseDown (mouseEvent (knob, 40.0f, 500.0f, mods (downMods)));
        for (const auto& m : moves)
            knob.mouseDrag (mouseEvent (knob, 40.0f, m.y, mods (m.mods)));
        if (release)
            knob.mouseUp (mouseEvent (knob, 40.0f, moves.size() > 0 ? (moves.end() - 1)->y : 500.0f, mods (0)));
        return knob.getValue();
    }

    struct AbsoluteCase
    {
        const char* name;
        KitVariant variant;
        double minimum, maximum, start;
        double stepInterval;
        bool continuous;
        int mods;
        float dy;       // upward pixels
        double expected;
    };

    void PrintTo (const AbsoluteCase& c, std::ostream* os) { *os << c.name; }

    class KnobAbsoluteDrag : public ::testing::TestWithParam<AbsoluteCase> {};
}

TEST_P (KnobAbsoluteDrag, StepsFromTheAnchor)
{
    const auto& c = GetParam();
    KestrovanKnob knob;
    setUp (knob, 81, 110, c.minimum, c.maximum);
    knob.setValue (c.start);
    knob.stepInterval = c.stepInterval;
    knob.continuousDrag = c.continuous;

    // Move in several events: the anchor stays where the drag began.
    const auto v = drag (knob, c.mods, { { 500.0f - c.dy / 3.0f, c.mods }, { 500.0f - c.dy, c.mods } });
    EXPECT_NEAR (v, c.expected, 1.0e-9);
}

INSTANTIATE_TEST_SUITE_P (Gestures, KnobAbsoluteDrag, ::testing::ValuesIn (forThisBuild<AbsoluteCase> ({
    //           name                  variant min  max  start step cont  mods   dy     expected
    AbsoluteCase { "Up600",              W, 0,   100, 0,   0,   false, 0,     600,   50.0 },
    AbsoluteCase { "Up600Pair",          P, 0,   100, 0,   0,   false, 0,     600,   50.0 },
    AbsoluteCase { "Up600Shift",         W, 0,   100, 0,   0,   false, shift, 600,   23.1 },
    AbsoluteCase { "Up600ShiftPair",     P, 0,   100, 0,   0,   false, shift, 600,   23.1 },
    AbsoluteCase { "Down300",            W, 0,   100, 80,  0,   false, 0,     -300,  55.0 },
    // 282 px is 23.5 units: a half step.
    AbsoluteCase { "StepIntervalOne",    W, 0,   100, 0,   1,   false, 0,     282,   24.0 },
    AbsoluteCase { "StepIntervalPair",   P, 0,   100, 0,   1,   false, 0,     282,   23.5 },
    AbsoluteCase { "StepIntervalShift",  W, 0,   100, 0,   1,   false, shift, 600,   23.1 },
    // Halves round away from zero on both sides.
    AbsoluteCase { "HalfUp",             W, -1,  1,   0,   0,   false, 0,     150,   0.5 },
    AbsoluteCase { "HalfDown",           W, -1,  1,   0,   0,   false, 0,     -150,  -0.5 },
    AbsoluteCase { "HalfDownPair",       P, -1,  1,   0,   0,   false, 0,     -150,  -0.5 },
    AbsoluteCase { "HalfUpStep1",        W, -50, 50,  0,   1,   false, 0,     150,   13.0 },
    AbsoluteCase { "HalfDownStep1",      W, -50, 50,  0,   1,   false, 0,     -150,  -13.0 },
    AbsoluteCase { "Continuous",         W, 0,   100, 0,   0,   false, 0,     100,   8.5 },
    AbsoluteCase { "ContinuousOn",       W, 0,   100, 0,   0,   true,  0,     100,   100.0 / 12.0 },
    AbsoluteCase { "ContinuousPair",     P, 0,   100, 0,   0,   true,  0,     100,   8.5 },
    AbsoluteCase { "ClampHigh",          W, 0,   100, 90,  0,   false, 0,     600,   100.0 },
    AbsoluteCase { "ClampLow",           P, -12, 12,  0,   0,   false, 0,     -900,  -12.0 } })),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (KnobDrag, ShiftInMidDragReanchorsWithoutAJump)
{
    // The fine rings show fine mode: ink on a ring at 3 o'clock, beside the body, once grown.
    const auto fineRingsShow = [] (KestrovanKnob& knob)
    {
        KnobTestAccess::tick (knob, 12);
        return render (knob).getPixelAt (62, 40).getAlpha() > 0;
    };

    KestrovanKnob knob;
    setUp (knob);
    knob.mouseDown (mouseEvent (knob, 40, 500, mods (0)));
    knob.mouseDrag (mouseEvent (knob, 40, 200, mods (0)));
    EXPECT_DOUBLE_EQ (knob.getValue(), 25.0);
    EXPECT_FALSE (fineRingsShow (knob));

    // Pressing shift at the same spot changes nothing; 260 px more with shift adds 10.
    knob.mouseDrag (mouseEvent (knob, 40, 200, mods (shift)));
    EXPECT_DOUBLE_EQ (knob.getValue(), 25.0);
    EXPECT_TRUE (fineRingsShow (knob));
    knob.mouseDrag (mouseEvent (knob, 40, -60, mods (shift)));
    EXPECT_NEAR (knob.getValue(), 35.0, 1.0e-9);

    // Releasing shift re-anchors again: 120 px without shift is 10 more.
    knob.mouseDrag (mouseEvent (knob, 40, -60, mods (0)));
    EXPECT_NEAR (knob.getValue(), 35.0, 1.0e-9);
    knob.mouseDrag (mouseEvent (knob, 40, -180, mods (0)));
    EXPECT_NEAR (knob.getValue(), 45.0, 1.0e-9);

    // Released while holding shift: fine mode ends with the drag, and moves no longer count.
    knob.mouseDrag (mouseEvent (knob, 40, -180, mods (shift)));
    knob.mouseUp (mouseEvent (knob, 40, -180, mods (shift)));
    EXPECT_FALSE (fineRingsShow (knob));
    knob.mouseDrag (mouseEvent (knob, 40, -400, mods (0)));
    EXPECT_NEAR (knob.getValue(), 45.0, 1.0e-9);
}

TEST (KnobDrag, AbsoluteOvershootKeepsItsAnchor)
{
    KestrovanKnob knob;
    setUp (knob);
    knob.mouseDown (mouseEvent (knob, 40, 500, mods (0)));
    knob.mouseDrag (mouseEvent (knob, 40, -1000, mods (0)));   // 1500 px: far past the top
    EXPECT_DOUBLE_EQ (knob.getValue(), 100.0);
    knob.mouseDrag (mouseEvent (knob, 40, -800, mods (0)));    // 1300 px: still past it
    EXPECT_DOUBLE_EQ (knob.getValue(), 100.0);
    knob.mouseDrag (mouseEvent (knob, 40, -600, mods (0)));    // 1100 px: 91.67, step 0.5
    EXPECT_DOUBLE_EQ (knob.getValue(), 91.5);
}

TEST (KnobDrag, ProportionalFollowsEachMove)
{
    struct Case { KitVariant variant; int mods; std::vector<float> ys; double expected; };
    const auto cases = forThisBuild<Case> ({
        { W, 0,     { 450, 400 },            30.0 },   // 0.003 per pixel
        { P, 0,     { 450, 400 },            30.0 },
        { W, shift, { 450, 400 },            8.0 },    // fine: 0.0008 per pixel
        // Overshoot turns back at once: 500 px up is the top, 100 px down is 70 again.
        { W, 0,     { 0, 100 },              70.0 },
        { P, 0,     { 0, 100 },              70.0 },
        // Pair with shift: 0.25 of a unit per pixel, applied in whole units.
        { P, shift, { 490 },                 2.0 },
        { P, shift, { 490, 488 },            3.0 },    // 2.5 + 0.5 carried: 3
        { P, shift, { 499, 498, 497 },       0.0 },    // 0.75: not yet a unit
        { P, shift, { 499, 498, 497, 496 },  1.0 },
        { P, shift, { 510 },                 0.0 },    // clamped at the bottom
    });

    for (const auto& c : cases)
    {
        KestrovanKnob knob;
        setUp (knob);
        knob.proportionalDrag = true;
        knob.mouseDown (mouseEvent (knob, 40, 500, mods (c.mods)));
        for (auto y : c.ys)
            knob.mouseDrag (mouseEvent (knob, 40, y, mods (c.mods)));
        EXPECT_NEAR (knob.getValue(), c.expected, 1.0e-9) << c.mods << " " << c.ys.size();
    }
}

TEST (KnobDrag, ProportionalOnASkewedRange)
{
    KestrovanKnob knob;
    setUp (knob, 81, 110, 20.0, 20000.0);
    knob.setSkewFactorFromMidPoint (1000.0);
    knob.proportionalDrag = true;
    knob.setValue (1000.0);
    drag (knob, 0, { { 500.0f - 500.0f / 3.0f, 0 } });   // +0.5 of the proportion: the top
    EXPECT_NEAR (knob.getValue(), 20000.0, 1.0e-6);
}

TEST (KnobDrag, AltPressGoesToItsCallbackOnly)
{
    KestrovanKnob knob;
    setUp (knob);
    int alts = 0, starts = 0;
    knob.onAltMouseDown = [&] (const juce::MouseEvent& e) { ++alts; EXPECT_TRUE (e.mods.isAltDown()); };
    knob.onKnobDragStart = [&] { ++starts; };
    drag (knob, alt, { { 200, alt } });
    EXPECT_EQ (alts, 1);
    EXPECT_EQ (starts, 0);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);

    knob.onAltMouseDown = nullptr;
    drag (knob, alt, { { 200, 0 } });
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
}

TEST (KnobDrag, DragCallbacksOnlyInThePairBuild)
{
    KestrovanKnob knob;
    setUp (knob);
    std::vector<std::string> calls;
    // Called at the end of the drag start: the drag's animation already runs.
    knob.onKnobDragStart = [&] { calls.push_back ("start"); EXPECT_TRUE (KnobTestAccess::isAnimating (knob)); };
    knob.onKnobDragEnd = [&] { calls.push_back ("end"); };
    knob.onValueChange = [&] { calls.push_back ("value"); };

    drag (knob, 0, { { 440, 0 } });
    // A release after an ignored press (the value editor is open) still ends a drag.
    ASSERT_NE (openEditor (knob), nullptr);
    drag (knob, 0, {});

    if (thisBuild == P)
        EXPECT_EQ (calls, (std::vector<std::string> { "start", "value", "end", "end" }));
    else
        EXPECT_EQ (calls, (std::vector<std::string> { "value" }));
}

TEST (KnobDrag, SettingsForTheValueAreSentSynchronouslyAndSnapped)
{
    KestrovanKnob knob;
    setUp (knob, 81, 110, 0.0, 100.0, 5.0);
    std::vector<double> seen;
    knob.onValueChange = [&] { seen.push_back (knob.getValue()); };
    knob.mouseDown (mouseEvent (knob, 40, 500, mods (0)));
    knob.mouseDrag (mouseEvent (knob, 40, 410, mods (0)));   // 7.5: the slider snaps it
    EXPECT_EQ (seen, std::vector<double> { 10.0 });
}

//==============================================================================
namespace
{
    struct WheelCase
    {
        const char* name;
        KitVariant variant;
        bool proportional, continuous;
        double stepInterval, interval;
        int mods;
        float deltaY;
        double expected;  // from 10 on 0..100
    };

    void PrintTo (const WheelCase& c, std::ostream* os) { *os << c.name; }

    class KnobWheel : public ::testing::TestWithParam<WheelCase> {};
}

TEST_P (KnobWheel, OneStepPerEvent)
{
    const auto& c = GetParam();
    KestrovanKnob knob;
    setUp (knob, 81, 110, 0.0, 100.0, c.interval);
    knob.setValue (10.0);
    knob.proportionalDrag = c.proportional;
    knob.continuousDrag = c.continuous;
    knob.stepInterval = c.stepInterval;

    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.7f;
    wheel.deltaY = c.deltaY;
    knob.mouseWheelMove (mouseEvent (knob, 40, 40, juce::ModifierKeys (c.mods)), wheel);
    EXPECT_NEAR (knob.getValue(), c.expected, 1.0e-9);
}

INSTANTIATE_TEST_SUITE_P (Gestures, KnobWheel, ::testing::ValuesIn (forThisBuild<WheelCase> ({
    //        name                  variant prop   cont   step  intv mods   deltaY  expected
    WheelCase { "Stepped",             W, false, false, 0,   0,   0,     0.1f,   10.5 },
    WheelCase { "SteppedPair",         P, false, false, 0,   0,   0,     0.1f,   10.5 },
    WheelCase { "SteppedShift",        W, false, false, 0,   0,   shift, 0.1f,   10.1 },
    WheelCase { "SteppedShiftPair",    P, false, false, 0,   0,   shift, 0.1f,   10.1 },
    WheelCase { "Down",                W, false, false, 0,   0,   0,     -0.01f, 9.5 },
    WheelCase { "BigDeltaOneStep",     P, false, false, 0,   0,   0,     12.0f,  10.5 },
    WheelCase { "ZeroDelta",           W, false, false, 0,   0,   0,     0.0f,   10.0 },
    WheelCase { "ZeroDeltaPair",       P, false, false, 0,   0,   0,     0.0f,   10.0 },
    WheelCase { "StepInterval",        W, false, false, 2,   0,   0,     0.1f,   12.0 },
    WheelCase { "StepIntervalPair",    P, false, false, 2,   0,   0,     0.1f,   10.5 },
    WheelCase { "Proportional",        W, true,  false, 0,   0,   0,     0.1f,   12.0 },
    WheelCase { "ProportionalShift",   W, true,  false, 0,   0,   shift, -0.1f,  9.5 },
    WheelCase { "ProportionalPair",    P, true,  false, 0,   0,   0,     0.1f,   10.5 },
    WheelCase { "Continuous",          W, false, true,  0,   0,   0,     0.1f,   11.0 },
    WheelCase { "ContinuousShift",     W, false, true,  0,   0,   shift, 0.1f,   10.2 },
    WheelCase { "ContinuousPair",      P, false, true,  0,   0,   0,     0.1f,   10.5 },
    // A continuous step below the slider's interval would snap back: it moves one interval.
    WheelCase { "ContinuousInterval",  W, false, true,  0,   5,   0,     0.1f,   15.0 },
    WheelCase { "ContinuousIntervalS", W, false, true,  0,   5,   shift, -0.1f,  5.0 },
    WheelCase { "ContinuousFineIntv",  W, false, true,  0,   0.5, 0,     0.1f,   11.0 } })),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (KnobWheel, RepeatedContinuousStepsWithACoarseInterval)
{
    if (thisBuild != W)
        GTEST_SKIP() << "Wendrax's build only: the pair's knob has no continuous wheel";

    // Before the mend, 0.01 of this 0..100 range with interval 5 snapped back to the same value.
    KestrovanKnob knob;
    setUp (knob, 81, 110, 0.0, 100.0, 5.0);
    knob.continuousDrag = true;
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.2f;
    for (int i = 0; i < 3; ++i)
        knob.mouseWheelMove (mouseEvent (knob, 40, 40, {}), wheel);
    EXPECT_DOUBLE_EQ (knob.getValue(), 15.0);
}

//==============================================================================
namespace
{
    struct DoubleClickCase
    {
        const char* name;
        KitVariant variant;
        int mods;
        bool linkCallbacks;
        bool startLinked;
        double expectedValue;
        bool expectLinked, expectInverted, expectEditor;
        std::vector<std::string> calls;
    };

    void PrintTo (const DoubleClickCase& c, std::ostream* os) { *os << c.name; }

    class KnobDoubleClick : public ::testing::TestWithParam<DoubleClickCase> {};
}

TEST_P (KnobDoubleClick, FirstHeldModifierDecides)
{
    const auto& c = GetParam();
    KestrovanKnob knob;
    setUp (knob, 81, 110, 0.0, 100.0);
    knob.setDoubleClickReturnValue (false, 20.0);   // the default applies even with double-click return off
    knob.setValue (60.0);
    knob.linked = knob.invertedLinked = c.startLinked;
    render (knob);

    std::vector<std::string> calls;
    knob.onReset = [&] { calls.push_back ("reset"); };
    if (c.linkCallbacks)
    {
        knob.onLinkToggle = [&] (bool on) { calls.push_back (on ? "link on" : "link off"); };
        knob.onInvertedLinkToggle = [&] (bool on) { calls.push_back (on ? "inverted on" : "inverted off"); };
    }

    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (c.mods), 2));

    EXPECT_DOUBLE_EQ (knob.getValue(), c.expectedValue);
    EXPECT_EQ (knob.linked, c.expectLinked);
    EXPECT_EQ (knob.invertedLinked, c.expectInverted);
    EXPECT_EQ (valueEditorOf (knob) != nullptr, c.expectEditor);
    EXPECT_EQ (calls, c.calls);

    // A reset flashes the knob at full strength and starts its animation.
    const bool reset = c.expectedValue == 20.0;
    if (reset)
        EXPECT_GT (flashAlpha (knob), 55);
    else
        EXPECT_EQ (flashAlpha (knob), 0);
    EXPECT_EQ (KnobTestAccess::isAnimating (knob), reset);
}

INSTANTIATE_TEST_SUITE_P (Gestures, KnobDoubleClick, ::testing::ValuesIn (forThisBuild<DoubleClickCase> ({
    //              name              variant mods          cbs    linked value linked inv    editor calls
    DoubleClickCase { "Ctrl",            W, ctrl,          true,  false, 20,  false, false, false, { "reset" } },
    DoubleClickCase { "CtrlPair",        P, ctrl,          false, false, 20,  false, false, false, { "reset" } },
    DoubleClickCase { "CtrlShift",       W, ctrl | shift,  true,  false, 20,  false, false, false, { "reset" } },
    DoubleClickCase { "CtrlAltPair",     P, ctrl | alt,    true,  false, 20,  false, false, false, { "reset" } },
    DoubleClickCase { "Shift",           W, shift,         true,  false, 60,  true,  false, false, { "link on" } },
    DoubleClickCase { "ShiftOff",        P, shift,         true,  true,  60,  false, true,  false, { "link off" } },
    DoubleClickCase { "ShiftUnset",      W, shift,         false, false, 60,  false, false, false, {} },
    DoubleClickCase { "ShiftAlt",        P, shift | alt,   true,  false, 60,  true,  false, false, { "link on" } },
    DoubleClickCase { "Alt",             W, alt,           true,  false, 60,  false, true,  false, { "inverted on" } },
    DoubleClickCase { "AltOffPair",      P, alt,           true,  true,  60,  true,  false, false, { "inverted off" } },
    DoubleClickCase { "AltUnset",        P, alt,           false, false, 60,  false, false, false, {} },
    DoubleClickCase { "Plain",           W, 0,             true,  false, 60,  false, false, true,  {} },
    DoubleClickCase { "PlainPair",       P, 0,             true,  false, 60,  false, false, true,  {} } })),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (KnobDoubleClick, ResetWithoutCallbackAndWithAnOutOfRangeDefault)
{
    // A trail tick at 12 o'clock shows in the pointer tip's place there, (40, 8).
    KestrovanKnob knob;
    setUp (knob, 81, 110, 0.0, 100.0);
    knob.setDoubleClickReturnValue (true, 250.0);
    knob.setValue (40.0);
    leaveTrailTick (knob, 50.0);
    ASSERT_GT (render (knob).getPixelAt (40, 8).getAlpha(), 0);

    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (ctrl), 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 100.0);
    EXPECT_GT (flashAlpha (knob), 55);

    // Once the flash has faded, no trail is left.
    KnobTestAccess::tick (knob, 18);
    EXPECT_EQ (render (knob).getPixelAt (40, 8).getAlpha(), 0);
}

//==============================================================================
// The animation's numbers, tick by tick.
TEST (KnobTimer, TrailFollowsTheDragAndFades)
{
    KnobAnimation animation;
    const auto& trail = animation.getTrail();
    animation.startDrag();

    const float start = 4.0f;
    EXPECT_TRUE (animation.advance (true, start, false));      // the start position is the first tick
    EXPECT_TRUE (animation.advance (true, start, false));      // unchanged angle: no new tick
    EXPECT_TRUE (animation.advance (true, start + 0.0009f, false));   // nor one within 0.001
    ASSERT_EQ (trail.size(), 1u);
    EXPECT_NEAR (trail[0].alpha, 1.0f - 3.0f / 120.0f, 1.0e-6f);

    // Sixty distinct angles: the queue keeps the newest fifty.
    for (int i = 1; i <= 60; ++i)
        animation.advance (true, start + 0.01f * (float) i, false);
    ASSERT_EQ (trail.size(), KnobAnimation::maxTrailTicks);
    EXPECT_FLOAT_EQ (trail.front().angle, start + 0.11f);
    EXPECT_FLOAT_EQ (trail.back().angle, start + 0.6f);
    animation.advance (true, start + 0.6f, false);               // the last angle is remembered
    EXPECT_FLOAT_EQ (trail.back().angle, start + 0.6f);
    EXPECT_EQ (trail.size(), KnobAnimation::maxTrailTicks);

    // Released, the ticks fade in 120 ticks; then everything is at rest and the ticks stay at 0.
    for (int i = 0; i < 118; ++i)
        ASSERT_TRUE (animation.advance (false, 0.0f, false)) << i;
    int restAfter = 118;
    while (animation.advance (false, 0.0f, false) && restAfter < 130)
        ++restAfter;
    EXPECT_LE (restAfter, 120);
    EXPECT_EQ (trail.size(), KnobAnimation::maxTrailTicks);
    for (const auto& t : trail)
        EXPECT_EQ (t.alpha, 0.0f);

    // The next drag start clears them and forgets the last angle.
    animation.startDrag();
    EXPECT_TRUE (trail.empty());
    animation.advance (true, start + 0.6f, false);
    EXPECT_EQ (trail.size(), 1u);
}

TEST (KnobTimer, FlashAndFineRingsComeToRest)
{
    KnobAnimation animation;
    animation.flash();
    for (int i = 0; i < 17; ++i)
        animation.advance (false, 0.0f, false);
    EXPECT_NEAR (animation.getResetFlash(), 1.0f / 18.0f, 1.0e-5f);
    EXPECT_TRUE (animation.advance (false, 0.0f, false));
    EXPECT_NEAR (animation.getResetFlash(), 0.0f, 1.0e-6f);
    animation.advance (false, 0.0f, false);
    EXPECT_EQ (animation.getResetFlash(), 0.0f);
    EXPECT_FALSE (animation.advance (false, 0.0f, false));

    // Fine mode while dragging: the rings grow in 8 ticks, then stay while the drag lasts.
    animation.startDrag();
    for (int i = 0; i < 8; ++i)
        animation.advance (true, 5.0f, true);
    EXPECT_EQ (animation.getFineGlow(), 1.0f);
    EXPECT_TRUE (animation.advance (true, 5.0f, true));

    // Released: they fade in 12 ticks, then the animation rests once the trail is gone too.
    for (int i = 0; i < 12; ++i)
        animation.advance (false, 5.0f, false);
    EXPECT_NEAR (animation.getFineGlow(), 0.0f, 1.0e-6f);
    for (int i = 0; i < 130; ++i)
        animation.advance (false, 5.0f, false);
    EXPECT_EQ (animation.getFineGlow(), 0.0f);
    EXPECT_FALSE (animation.advance (false, 5.0f, false));

    // Fine mode held after the drag without anything else moving: at rest once the rings are full.
    KnobAnimation held;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (held.advance (false, 0.0f, true));
    EXPECT_FALSE (held.advance (false, 0.0f, true));

    // A flash leaves the trail alone; only a reset clears it.
    KnobAnimation trailed;
    trailed.startDrag();
    trailed.advance (true, 4.0f, false);
    trailed.flash();
    EXPECT_EQ (trailed.getTrail().size(), 1u);
    trailed.clearTrail();
    EXPECT_TRUE (trailed.getTrail().empty());
}

TEST (KnobTimer, TheKnobStopsItsTimerAtRest)
{
    KestrovanKnob knob;
    setUp (knob);
    EXPECT_FALSE (KnobTestAccess::isAnimating (knob));

    // A drag starts the timer; it runs while the drag lasts, and stops once the trail has faded.
    knob.mouseDown (mouseEvent (knob, 40, 500, mods (0)));
    EXPECT_TRUE (KnobTestAccess::isAnimating (knob));
    KnobTestAccess::tick (knob, 200);
    EXPECT_TRUE (KnobTestAccess::isAnimating (knob));
    knob.mouseDrag (mouseEvent (knob, 40, 200, mods (0)));
    KnobTestAccess::tick (knob);
    knob.mouseUp (mouseEvent (knob, 40, 200, mods (0)));
    KnobTestAccess::tick (knob, 110);
    EXPECT_TRUE (KnobTestAccess::isAnimating (knob));
    KnobTestAccess::tick (knob, 20);
    EXPECT_FALSE (KnobTestAccess::isAnimating (knob));

    // A reset flashes for 18 ticks.
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (ctrl), 2));
    KnobTestAccess::tick (knob, 18);
    EXPECT_TRUE (KnobTestAccess::isAnimating (knob));
    EXPECT_EQ (flashAlpha (knob), 0);
    KnobTestAccess::tick (knob);
    EXPECT_FALSE (KnobTestAccess::isAnimating (knob));
}

TEST (KnobTimer, HiddenKnobKeepsItsAnimationWithItsTimerAtRestUntilShown)
{
    KestrovanKnob knob;
    setUp (knob);
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (ctrl), 2));
    const auto flash = flashAlpha (knob);
    knob.setVisible (false);
    KnobTestAccess::tick (knob);
    EXPECT_EQ (flashAlpha (knob), flash);
    EXPECT_FALSE (KnobTestAccess::isAnimating (knob)) << "a hidden knob's timer ticks for nothing";

    // Shown again, the flash goes on from where it was.
    knob.setVisible (true);
    EXPECT_TRUE (KnobTestAccess::isAnimating (knob));
    KnobTestAccess::tick (knob);
    EXPECT_LT (flashAlpha (knob), flash);
    EXPECT_GT (flashAlpha (knob), 0);
}

TEST (KnobTimer, RunsOnTheMessageLoop)
{
    KestrovanKnob knob;
    setUp (knob);
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (ctrl), 2));
    EXPECT_TRUE (runLoop (3000, [&] { return ! KnobTestAccess::isAnimating (knob); }));
    EXPECT_EQ (flashAlpha (knob), 0);
}

//==============================================================================
namespace
{
    // Counts what the slider itself reports to a listener or an attachment.
    struct SliderReports : juce::Slider::Listener
    {
        int changes = 0, dragStarts = 0, dragEnds = 0;
        void sliderValueChanged (juce::Slider*) override { ++changes; }
        void sliderDragStarted (juce::Slider*) override { ++dragStarts; }
        void sliderDragEnded (juce::Slider*) override { ++dragEnds; }
    };
}

TEST (KnobGestures, TheSliderNeverReportsADragStartOrEnd)
{
    // Hosts see every gesture's change as a single value change, without a begin or end.
    KestrovanKnob knob;
    setUp (knob);
    knob.setDoubleClickReturnValue (true, 20.0);
    SliderReports reports;
    knob.addListener (&reports);
    int sliderStarts = 0, sliderEnds = 0;
    knob.onDragStart = [&] { ++sliderStarts; };
    knob.onDragEnd = [&] { ++sliderEnds; };

    drag (knob, 0, { { 440, 0 }, { 380, shift } });
    drag (knob, shift, { { 300, shift } });
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    knob.mouseWheelMove (mouseEvent (knob, 40, 40, {}), wheel);
    knob.mouseDown (mouseEvent (knob, 40, 40, mods (ctrl), 2));
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (ctrl), 2));
    knob.mouseUp (mouseEvent (knob, 40, 40, mods (ctrl), 2));
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (0), 2));
    auto* editor = valueEditorOf (knob);
    ASSERT_NE (editor, nullptr);
    editor->setText ("77");
    editor->onReturnKey();
    ASSERT_TRUE (runLoop (2000, [&] { return valueEditorOf (knob) == nullptr; }));

    EXPECT_DOUBLE_EQ (knob.getValue(), 77.0);
    EXPECT_GE (reports.changes, 5);
    EXPECT_EQ (reports.dragStarts, 0);
    EXPECT_EQ (reports.dragEnds, 0);
    EXPECT_EQ (sliderStarts, 0);
    EXPECT_EQ (sliderEnds, 0);
    knob.removeListener (&reports);
}

//==============================================================================
namespace
{
    struct WheelCatcher : juce::Component
    {
        int wheels = 0;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    };
}

TEST (KnobDisabled, IgnoresEveryGestureButFollowsCode)
{
    // A disabled knob (the editor disables first-order Q knobs) reacts to no drag, wheel or
    // double-click, opens no value editor, and still takes values set by code.
    WheelCatcher parent;
    KestrovanKnob knob;
    setUp (knob);
    parent.addAndMakeVisible (knob);
    knob.setDoubleClickReturnValue (true, 20.0);
    knob.setValue (60.0);
    render (knob);

    std::vector<std::string> calls;
    knob.onReset = [&] { calls.push_back ("reset"); };
    knob.onLinkToggle = [&] (bool) { calls.push_back ("link"); };
    knob.onInvertedLinkToggle = [&] (bool) { calls.push_back ("inverted"); };
    knob.onAltMouseDown = [&] (const juce::MouseEvent&) { calls.push_back ("alt down"); };
    knob.onKnobDragStart = [&] { calls.push_back ("drag start"); };
    knob.onKnobDragEnd = [&] { calls.push_back ("drag end"); };

    knob.setEnabled (false);

    drag (knob, 0, { { 300, 0 }, { 100, shift } });
    drag (knob, alt, { { 300, 0 } });
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    knob.mouseWheelMove (mouseEvent (knob, 40, 40, {}), wheel);
    for (const int m : { 0, ctrl, shift, alt, ctrl | shift })
        knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (m), 2));

    EXPECT_DOUBLE_EQ (knob.getValue(), 60.0);
    EXPECT_EQ (valueEditorOf (knob), nullptr);
    EXPECT_FALSE (knob.linked);
    EXPECT_FALSE (knob.invertedLinked);
    EXPECT_FALSE (KnobTestAccess::isAnimating (knob));
    EXPECT_EQ (flashAlpha (knob), 0);
    EXPECT_EQ (calls, std::vector<std::string> {});
    EXPECT_EQ (parent.wheels, 1);   // passed on, as a disabled slider does

    knob.setValue (30.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (knob.getValue(), 30.0);

    // Enabled again: no drag was left running, and the same double-click opens the value editor.
    knob.setEnabled (true);
    knob.mouseDrag (mouseEvent (knob, 40, 0, mods (0)));
    EXPECT_DOUBLE_EQ (knob.getValue(), 30.0);
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (0), 2));
    EXPECT_NE (valueEditorOf (knob), nullptr);
}

TEST (KnobDisabled, DisabledInMidDragStopsFollowingAndStillEnds)
{
    KestrovanKnob knob;
    setUp (knob);
    knob.setValue (50.0);
    int starts = 0, ends = 0;
    knob.onKnobDragStart = [&] { ++starts; };
    knob.onKnobDragEnd = [&] { ++ends; };

    const auto moved = drag (knob, 0, { { 440, 0 } }, false);
    EXPECT_GT (moved, 50.0);

    knob.setEnabled (false);
    knob.mouseDrag (mouseEvent (knob, 40.0f, 200.0f, mods (0)));
    EXPECT_DOUBLE_EQ (knob.getValue(), moved);

    knob.mouseUp (mouseEvent (knob, 40.0f, 200.0f, mods (0)));
    EXPECT_EQ (starts, thisBuild == P ? 1 : 0);
    EXPECT_EQ (ends, starts);

    // The drag has ended: enabled again, a move without a press does nothing.
    knob.setEnabled (true);
    knob.mouseDrag (mouseEvent (knob, 40.0f, 100.0f, mods (0)));
    EXPECT_DOUBLE_EQ (knob.getValue(), moved);
}
