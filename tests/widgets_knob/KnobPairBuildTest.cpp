// The pair's build: Wendrax's options mean nothing to its knobs, and every drag is reported.
#include "KnobTestSupport.h"

using namespace knobtest;

TEST (KnobPairBuild, NewKnobsTakeThePairVariant)
{
    if (thisBuild != P)
        GTEST_SKIP() << "the pair's build only (Wendrax's options are tested in its own build)";

    KestrovanKnob knob;

    // The pair steps the wheel by 0.5 whatever the Wendrax-only options say, and reports drags.
    knob.setRange (0.0, 100.0);
    knob.setBounds (0, 0, 81, 110);
    knob.stepInterval = 2.0;
    knob.continuousDrag = true;
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.1f;
    knob.mouseWheelMove (mouseEvent (knob, 40, 40, {}), wheel);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);

    int ends = 0;
    knob.onKnobDragEnd = [&] { ++ends; };
    knob.mouseUp (mouseEvent (knob, 40, 40, mods (0)));
    EXPECT_EQ (ends, 1);
}
