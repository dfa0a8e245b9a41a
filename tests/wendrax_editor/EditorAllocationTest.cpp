// The links allocate nothing per change or per tick: a linked knob's change with its
// propagation and particles, a linked toggle with its mirror, and the timer's ticks that move
// the particles.
#include "EditorTestSupport.h"

#include "common/CountingAllocator.h"

using namespace edtest;

TEST (EditorLinkAllocations, NoneForALinkedChangeOrATick)
{
    EditorRig rig;
    rig.processor->linkGain = 1;
    rig.processor->linkPan = -1;
    rig.processor->linkPol = -1;
    rig.processor->linkOrd = 1;
    rig.open();
    auto& gain = rig.find<KestrovanKnob> ("gainKnobL");
    auto& pan = rig.find<KestrovanKnob> ("panKnobR");
    auto& polarity = rig.find ("polarityButtonL");
    auto& order = rig.find ("apOrderButtonR");

    // Once through every path first: the framework's first use of a path may allocate.
    const auto change = [&] (double to)
    {
        turn (gain, to);
        turn (pan, -to);
        click (polarity);
        click (order);
    };
    change (1.0);
    rig.tick (2);

    countingalloc::reset();
    for (int i = 1; i <= 40; ++i)
    {
        countingalloc::CountAllocations counting;
        change (1.0 + 0.3 * i);
    }
    EXPECT_EQ (countingalloc::counted(), 0) << "changes";
    ASSERT_NEAR (rig.raw ("gainR"), 13.0f, 1e-4f);

    // Particles in flight on both rows all along.
    countingalloc::reset();
    {
        countingalloc::CountAllocations counting;
        rig.tick (200);
    }
    EXPECT_EQ (countingalloc::counted(), 0) << "ticks";
}
