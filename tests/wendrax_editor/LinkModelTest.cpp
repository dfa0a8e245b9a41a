// The link logic on its own, driven directly: the states and their gestures, the group buttons,
// the hand-over to the processor, where a linked knob's change takes its partner, and the
// particles each change sends. Every expected value is worked out by hand.
#include "wendrax/editor/LinkModel.h"

#include <gtest/gtest.h>

namespace
{
    using Processor = WendraxAudioProcessor;

    // A model whose states come from a processor with these settings.
    LinkModel loaded (Processor& processor, std::initializer_list<std::pair<std::atomic<int> Processor::*, int>> settings)
    {
        for (const auto& [setting, state] : settings)
            (processor.*setting) = state;

        LinkModel model;
        model.loadFrom (processor);
        return model;
    }

    const LinkModel::Range gainRange { -100.0, 48.0 }, panLRange { 0.0, 100.0 }, panRRange { -100.0, 0.0 };

    LinkModel::Knob knob (double value, LinkModel::Range range, double interval = 0.1)
    {
        return { value, interval, range };
    }
}

//==============================================================================
TEST (LinkModelStates, GesturesToggleBetweenTheirStateAndOff)
{
    struct Case
    {
        LinkRow row;
        int before, gesture, after, shown;
    };

    const Case cases[] = {
        { LinkRow::gain, 0, 1, 1, 1 },
        { LinkRow::gain, 1, 1, 0, 0 },
        { LinkRow::gain, -1, 1, 1, 1 },
        { LinkRow::gain, 1, -1, -1, -1 },
        { LinkRow::gain, 2, 1, 1, 1 },           // a state no gesture writes: the first gesture sets its own
        { LinkRow::polarity, 0, -1, -1, -1 },
        { LinkRow::pan, 0, -1, -1, 1 },          // pan shows the negation of what it stores
        { LinkRow::pan, 1, -1, -1, 1 },
        { LinkRow::pan, -1, -1, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.row * 100 + c.before * 10 + c.gesture);
        Processor processor;
        auto model = loaded (processor, { { LinkModel::row (c.row).setting, c.before } });
        ASSERT_EQ (model.state (c.row), c.before);

        model.toggle (c.row, c.gesture);
        EXPECT_EQ (model.state (c.row), c.after);
        EXPECT_EQ (model.shownState (c.row), c.shown);
    }

    // Shift shows gold on every row: on pan it toggles the stored -1.
    EXPECT_EQ (LinkModel::shiftGestureState (LinkRow::gain), 1);
    EXPECT_EQ (LinkModel::shiftGestureState (LinkRow::allPassOrder), 1);
    EXPECT_EQ (LinkModel::shiftGestureState (LinkRow::pan), -1);
}

TEST (LinkModelStates, GroupButtonsLinkInvertAndClearTheFourAllPassRows)
{
    struct Case
    {
        int frequency, phase, q, order;
        int pressed, after;
        bool inState;
    };

    const Case cases[] = {
        { 1, 0, 0, 0, 1, 1, true },
        { -1, -1, -1, -1, 1, 1, true },
        { 1, 1, 1, 1, 1, 0, false },
        { 1, -1, 0, 1, -1, -1, true },
        { -1, -1, -1, -1, -1, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pressed);
        Processor processor;
        auto model = loaded (processor, { { &Processor::linkFreq, c.frequency }, { &Processor::linkPhase, c.phase },
                                          { &Processor::linkQ, c.q }, { &Processor::linkOrd, c.order },
                                          { &Processor::linkGain, 1 } });

        EXPECT_EQ (model.toggleAllPassGroup (c.pressed), c.inState);
        for (auto row : LinkModel::allPassGroup)
            EXPECT_EQ (model.state (row), c.after);
        EXPECT_EQ (model.allPassGroupIs (c.pressed), c.inState);
        EXPECT_EQ (model.state (LinkRow::gain), 1) << "not in the group";
    }

    // One row of the four off again: the group is no longer linked.
    LinkModel model;
    model.toggleAllPassGroup (1);
    model.toggle (LinkRow::allPassOrder, 1);
    EXPECT_FALSE (model.allPassGroupIs (1));
    EXPECT_EQ (model.state (LinkRow::allPassFrequency), 1);
}

TEST (LinkModelStates, OnlyTheRowsChangedHereAreHandedToTheProcessor)
{
    Processor processor;
    auto model = loaded (processor, { { &Processor::linkGain, 1 }, { &Processor::linkPan, -1 } });
    EXPECT_FALSE (model.hasChangesToPush());
    EXPECT_FALSE (model.loadFrom (processor)) << "nothing new";

    // Polarity is the fifth row but the processor's tenth setting: mapped by the table.
    model.toggle (LinkRow::polarity, -1);
    model.toggle (LinkRow::midSideMutes, 1);
    processor.linkGain = 0;   // written by a state load meanwhile
    ASSERT_TRUE (model.hasChangesToPush());
    model.pushTo (processor);

    EXPECT_EQ (processor.linkPol.load(), -1);
    EXPECT_EQ (processor.linkMuteSid.load(), 1);
    EXPECT_EQ (processor.linkGain.load(), 0);
    EXPECT_EQ (processor.linkPan.load(), -1);
    EXPECT_FALSE (model.hasChangesToPush());

    // A load drops what was not handed over yet: the processor's states are newer.
    model.toggle (LinkRow::delay, 1);
    processor.linkGain = -1;
    EXPECT_TRUE (model.loadFrom (processor));
    EXPECT_EQ (model.state (LinkRow::delay), 0);
    EXPECT_EQ (model.state (LinkRow::gain), -1);
    EXPECT_FALSE (model.hasChangesToPush());
}

//==============================================================================
TEST (LinkModelKnobs, WhereAChangeTakesThePartner)
{
    struct Case
    {
        const char* name;
        LinkRow row;
        int state;
        LinkSide moved;
        double last, to;
        LinkModel::Range range;
        double partner;
        LinkModel::Range partnerRange;
        std::optional<double> expected;
    };

    const auto a = LinkSide::a, b = LinkSide::b;
    const Case cases[] = {
        { "linked",                        LinkRow::gain, 1, a, 0.0, 6.0, gainRange, 0.0, gainRange, 6.0 },
        { "inverted",                      LinkRow::gain, -1, b, 0.0, 3.0, gainRange, 0.0, gainRange, -3.0 },
        { "offset kept",                   LinkRow::delay, 1, b, 10.0, 15.0, { 0, 50 }, 0.0, { 0, 50 }, 5.0 },
        { "held at the partner's top",     LinkRow::gain, 1, a, 40.0, 46.0, gainRange, 46.0, gainRange, 48.0 },
        { "held at the partner's bottom",  LinkRow::gain, -1, a, -10.0, 0.0, gainRange, -95.0, gainRange, -100.0 },
        { "degree for degree",             LinkRow::asymmetryRotation, 1, a, 0.0, 60.0, { -90, 90 }, 0.0, { -45, 45 }, 45.0 },
        { "hertz, not proportion",         LinkRow::allPassFrequency, 1, a, 1000.0, 1100.0, { 1, 20000 }, 5000.0, { 1, 20000 }, 5100.0 },
        { "a state no gesture writes",     LinkRow::gain, 2, a, 0.0, 2.0, gainRange, 0.0, gainRange, -2.0 },
        { "pan stored -1 (gold)",          LinkRow::pan, -1, a, 0.0, 30.0, panLRange, 0.0, panRRange, -30.0 },
        { "pan stored 1 (violet)",         LinkRow::pan, 1, a, 0.0, 30.0, panLRange, -40.0, panRRange, -10.0 },
        // Pan is carried over in proportion: half of the knob's range is half of the partner's.
        { "pan into a narrower range",     LinkRow::pan, 1, a, 0.0, 50.0, panLRange, -15.0, { -20, 0 }, -5.0 },
        { "pan from a knob without range", LinkRow::pan, 1, a, 0.0, 0.0, { 0, 0 }, -40.0, panRRange, std::nullopt },
        { "no change",                     LinkRow::gain, 1, a, 6.0, 6.0 + 1e-10, gainRange, 0.0, gainRange, std::nullopt },
        { "row off",                       LinkRow::gain, 0, a, 0.0, 6.0, gainRange, 0.0, gainRange, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor processor;
        auto model = loaded (processor, { { LinkModel::row (c.row).setting, c.state } });
        model.setLastValues (c.row, c.last, c.last);

        const auto to = model.knobMoved (c.row, c.moved, knob (c.to, c.range), knob (c.partner, c.partnerRange));
        ASSERT_EQ (to.has_value(), c.expected.has_value());
        if (to.has_value())
            EXPECT_NEAR (*to, *c.expected, 1e-9);

        // The moved knob measures its next change from here, unless the row is off; the
        // partner's last value is the editor's to settle.
        const auto other = c.moved == a ? b : a;
        EXPECT_EQ (model.lastValue (c.row, c.moved), c.state == 0 ? c.last : c.to);
        EXPECT_EQ (model.lastValue (c.row, other), c.last);
    }
}

TEST (LinkModelKnobs, ThePartnersNextChangeStartsWhereItSettled)
{
    Processor processor;
    auto model = loaded (processor, { { &Processor::linkGain, 1 } });
    model.setLastValues (LinkRow::gain, 0.0, 0.0);

    // +6 on A; the partner's parameter snaps it to 5.9.
    const auto first = model.knobMoved (LinkRow::gain, LinkSide::a, knob (6.0, gainRange), knob (0.0, gainRange));
    ASSERT_TRUE (first.has_value());
    ASSERT_DOUBLE_EQ (*first, 6.0);
    model.partnerSettled (LinkRow::gain, LinkSide::b, 5.9);

    // B from 5.9 to 7.9 is +2, so A goes from 6 to 8 (not +7.9 measured from 0).
    const auto second = model.knobMoved (LinkRow::gain, LinkSide::b, knob (7.9, gainRange), knob (6.0, gainRange));
    ASSERT_TRUE (second.has_value());
    EXPECT_NEAR (*second, 8.0, 1e-9);
}

TEST (LinkModelKnobs, NothingMovesOrLeavesWhileAPropagationIsInProgress)
{
    Processor processor;
    auto model = loaded (processor, { { &Processor::linkGain, 1 } });
    model.setLastValues (LinkRow::gain, 0.0, 0.0);

    {
        const auto guard = model.propagating();
        EXPECT_TRUE (model.isPropagating());
        EXPECT_FALSE (model.knobMoved (LinkRow::gain, LinkSide::b, knob (6.0, gainRange), knob (0.0, gainRange)).has_value());
    }

    EXPECT_FALSE (model.isPropagating());
    EXPECT_EQ (model.lastValue (LinkRow::gain, LinkSide::b), 0.0);
    EXPECT_EQ (model.flow (LinkRow::gain).backward.pending, 0);
}

//==============================================================================
TEST (LinkModelParticles, EachChangeQueuesParticlesAwayFromTheKnobThatMoved)
{
    struct Case
    {
        const char* name;
        LinkSide moved;
        double last, to, interval;
        int forward, backward;
    };

    const Case cases[] = {
        { "0.3 dB in steps of 0.1 from A",  LinkSide::a, 0.0, 0.3, 0.1, 3, 0 },
        { "1 dB: five at most",             LinkSide::a, 0.0, 1.0, 0.1, 5, 0 },
        { "from B, downwards",              LinkSide::b, 0.0, -0.2, 0.1, 0, 2 },
        { "less than half a step",          LinkSide::a, 0.0, 0.04, 0.1, 0, 0 },
        { "a knob without steps: one",      LinkSide::b, 1000.0, 1001.0, 0.0, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor processor;
        auto model = loaded (processor, { { &Processor::linkDelay, -1 } });
        model.setLastValues (LinkRow::delay, c.last, c.last);

        model.knobMoved (LinkRow::delay, c.moved, knob (c.to, { -100, 100 }, c.interval), knob (0.0, { -100, 100 }, c.interval));
        EXPECT_EQ (model.flow (LinkRow::delay).forward.pending, c.forward);
        EXPECT_EQ (model.flow (LinkRow::delay).backward.pending, c.backward);
        EXPECT_EQ (model.lastValue (LinkRow::delay, c.moved), c.to) << "taken also when nothing is queued";
    }
}

TEST (LinkModelParticles, ATickMovesLinkedRowsAndEmptiesRowsThatAreOff)
{
    Processor processor;
    auto model = loaded (processor, { { &Processor::linkGain, 1 }, { &Processor::linkQ, -1 } });
    model.tickFlows();   // nothing in flight: nothing happens
    EXPECT_EQ (model.flow (LinkRow::gain).forward.count, 0);

    model.setLastValues (LinkRow::gain, 0.0, 0.0);
    model.setLastValues (LinkRow::allPassQ, 1.0, 1.0);
    model.knobMoved (LinkRow::gain, LinkSide::a, knob (0.2, gainRange), knob (0.0, gainRange));
    model.knobMoved (LinkRow::allPassQ, LinkSide::b, knob (1.01, { 0.1, 20 }, 0.01), knob (1.0, { 0.1, 20 }, 0.01));

    // The first particle of each leaves on the next tick and moves one step.
    model.tickFlows();
    EXPECT_EQ (model.flow (LinkRow::gain).forward.count, 1);
    EXPECT_FLOAT_EQ (model.flow (LinkRow::gain).forward.positions[0], 0.007f);
    EXPECT_EQ (model.flow (LinkRow::allPassQ).backward.count, 1);
    EXPECT_FLOAT_EQ (model.flow (LinkRow::allPassQ).backward.positions[0], 0.993f);

    // Gain unlinked: its particles go on the next tick, Q's keep moving.
    model.toggle (LinkRow::gain, 1);
    model.tickFlows();
    EXPECT_EQ (model.flow (LinkRow::gain).forward.count, 0);
    EXPECT_EQ (model.flow (LinkRow::gain).forward.pending, 0);
    EXPECT_FLOAT_EQ (model.flow (LinkRow::allPassQ).backward.positions[0], 0.986f);
}
