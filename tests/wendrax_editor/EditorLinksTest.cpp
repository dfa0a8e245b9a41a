// The links between control pairs: link states and their gestures, the indicators, what the
// processor keeps, linked propagation of knob changes and toggles, and how links behave while a
// slot recall or a host load installs a state.
#include "EditorTestSupport.h"

#include <functional>
#include <map>
#include <optional>
#include <thread>

using namespace edtest;

namespace
{
    using Processor = WendraxAudioProcessor;

    // The link colour a button row must carry when its row is not linked. expectShown compares
    // both buttons against it for shown state 0.
    const juce::Colour noLink (0x00000000);
    // Modifier flags handed to doubleClick as the gesture. The cases below show shift linking or
    // clearing a row, alt inverting or clearing it, and ctrl resetting a knob to its default.
    constexpr int shift = juce::ModifierKeys::shiftModifier, alt = juce::ModifierKeys::altModifier,
                  ctrl = juce::ModifierKeys::ctrlModifier;

    // The twelve rows as a user meets them: the two controls and where the processor keeps the state.
    struct Row
    {
        const char* name;
        const char* a;
        const char* b;
        // Member pointer to the processor's atomic link state for this row. Tests write it before
        // the editor opens and read it back through stored() after a tick or a close.
        std::atomic<int> Processor::* setting;
        // True when the pair are KestrovanKnobs whose linked and invertedLinked flags show the
        // state. False when they are WXButtons that show it as a link colour.
        bool knobs;
    };

    // Looked up by name through row(), so each name must stay unique. Every case table below
    // refers to rows by these strings.
    const Row rows[] = {
        { "gain", "gainKnobL", "gainKnobR", &Processor::linkGain, true },
        { "delay", "delayKnobL", "delayKnobR", &Processor::linkDelay, true },
        { "all-pass frequency", "apFreqKnobL", "apFreqKnobR", &Processor::linkFreq, true },
        { "all-pass phase", "apPhaseKnobL", "apPhaseKnobR", &Processor::linkPhase, true },
        { "polarity", "polarityButtonL", "polarityButtonR", &Processor::linkPol, false },
        { "pan", "panKnobL", "panKnobR", &Processor::linkPan, true },
        { "mid and side", "midGainKnob", "sideGainKnob", &Processor::linkMidSide, true },
        { "asymmetry and rotation", "asymmetryKnob", "rotationKnob", &Processor::linkAsymRot, true },
        { "all-pass Q", "apQKnobL", "apQKnobR", &Processor::linkQ, true },
        { "all-pass order", "apOrderButtonL", "apOrderButtonR", &Processor::linkOrd, false },
        { "left and right mutes", "muteButtonL", "muteButtonR", &Processor::linkMuteL, false },
        { "mid and side mutes", "muteMidButton", "muteSideButton", &Processor::linkMuteSid, false },
    };

    const Row& row (const char* name)
    {
        // A linear search comparing juce::Strings; with twelve entries the cost does not matter.
        for (const auto& r : rows)
            if (juce::String (r.name) == name)
                return r;
        // An unknown name in a case table throws with that name as the message, so a misspelt row
        // fails the test instead of testing nothing.
        throw std::runtime_error (name);
    }

    // Reads what the processor holds, which can lag behind the editor: gestures reach it only on a
    // tick or a close, as the gesture test checks.
    int stored (EditorRig& rig, const Row& r) { return ((*rig.processor).*r.setting).load(); }

    // Both Q knobs usable (second order, some phase), so that their gestures count.
    void enableQKnobs (EditorRig& rig)
    {
        // Ninety degrees of phase on both sides, one of the two things the Q knobs need before a
        // gesture on them counts.
        for (const char* id : { "apPhaseL", "apPhaseR" })
            rig.setParam (id, 90.0f);
        // Second order on both sides. In the disabled-Q test only the left side gets this, and the
        // right Q knob stays disabled.
        for (const char* id : { "apOrder2L", "apOrder2R" })
            rig.setParam (id, 1.0f);
        // One tick lets the editor act on the new parameter values before any gesture is tried.
        rig.tick();
    }

    // What a row shows: both knobs' flags, or both buttons' link colours.
    void expectShown (EditorRig& rig, const Row& r, int shown)
    {
        // Knob rows: shown 1 expects only the linked flag, -1 only the inverted flag, and 0
        // neither, on both knobs.
        if (r.knobs)
        {
            for (const char* id : { r.a, r.b })
            {
                auto& k = rig.find<KestrovanKnob> (id);
                EXPECT_EQ (k.linked, shown == 1) << id;
                EXPECT_EQ (k.invertedLinked, shown == -1) << id;
            }
        }
        else
        {
            // Button rows: 0 expects the no-link colour and -1 violet. Any other value expects
            // gold, so a stored 2 is expected to show gold.
            const auto colour = shown == 0 ? noLink : shown == -1 ? violet : gold;
            for (const char* id : { r.a, r.b })
                EXPECT_EQ (rig.find<WXButton> (id).linkColour, colour) << id;
        }
    }

    // One gesture case: a row starts at before and gets the gesture on control. The processor must
    // then hold after, and the pair must show shown.
    struct GestureCase
    {
        const char* row;
        int before;
        const char* control;
        int gesture;
        int after;     // stored
        int shown;     // on the knobs' bodies or the buttons' captions
    };
}

//==============================================================================
TEST (EditorLinkGestures, StoredStateIndicatorsAndProcessorSetting)
{
    // Worked readings for gain: 1 with shift goes to 0, and -1 with shift goes to 1. Alt on 1
    // gives -1, and alt on -1 gives 0. A gesture therefore sets its own state, or clears the row
    // when the row already holds that state. Pan follows the same rule on what it shows: stored 1
    // is violet, so shift on it stores -1, which is gold.
    const GestureCase cases[] = {
        { "gain",                 0,  "gainKnobL",       shift, 1,  1 },
        { "gain",                 1,  "gainKnobL",       shift, 0,  0 },
        { "gain",                 1,  "gainKnobR",       shift, 0,  0 },
        { "gain",                 -1, "gainKnobR",       shift, 1,  1 },
        { "gain",                 1,  "gainKnobL",       alt,   -1, -1 },
        { "gain",                 -1, "gainKnobL",       alt,   0,  0 },
        { "delay",                0,  "delayKnobR",      alt,   -1, -1 },
        { "mid and side",         0,  "sideGainKnob",    shift, 1,  1 },
        { "asymmetry and rotation", 0, "rotationKnob",   alt,   -1, -1 },
        { "all-pass Q",           0,  "apQKnobR",        shift, 1,  1 },
        // Pan stores the negation of what it shows: shift still shows gold, alt violet.
        { "pan",                  0,  "panKnobL",        shift, -1, 1 },
        { "pan",                  0,  "panKnobR",        alt,   1,  -1 },
        { "pan",                  -1, "panKnobR",        shift, 0,  0 },
        { "pan",                  1,  "panKnobL",        shift, -1, 1 },
        { "polarity",             0,  "polarityButtonR", shift, 1,  1 },
        { "polarity",             1,  "polarityButtonL", alt,   -1, -1 },
        { "left and right mutes", 0,  "muteButtonL",     alt,   -1, -1 },
        { "mid and side mutes",   1,  "muteSideButton",  shift, 0,  0 },
        { "all-pass order",       0,  "apOrderButtonR",  shift, 1,  1 },
        // A value no gesture writes: no knob flag, gold caption; the first shift links.
        { "gain",                 2,  "gainKnobR",       shift, 1,  1 },
        { "polarity",             2,  "polarityButtonL", shift, 1,  1 },
    };

    // Every case gets a fresh rig, so no state carries over from one gesture into the next.
    for (const auto& c : cases)
    {
        const auto& r = row (c.row);
        SCOPED_TRACE (juce::String (c.row) + " " + juce::String (c.before) + " " + c.control
                      + (c.gesture == shift ? " shift" : " alt"));

        EditorRig rig;
        (*rig.processor.*r.setting) = c.before;
        // The link state was written just above, so the editor opens on it rather than learning it
        // on a later tick.
        rig.open();
        // Called for every row, not only Q, so all cases share one setup. It is what lets the
        // all-pass Q case count.
        enableQKnobs (rig);

        // Checks how the value 2 shows before the gesture: no flag on knob rows, gold on button
        // rows. The shift that follows turns it into 1.
        if (c.before == 2)
        {
            if (r.knobs)
                expectShown (rig, r, 0);
            else
                expectShown (rig, r, 1);
        }

        // The buttons' own states stay as they were: a link gesture is not a click.
        const bool buttonWasOn = r.knobs ? false : rig.find<WXButton> (c.control).getToggleState();

        // For button rows, buttonWasOn was read before this double click, so the check below
        // proves the two clicks did not toggle the button.
        doubleClick (rig.find (c.control), c.gesture);
        EXPECT_EQ (stored (rig, r), c.before) << "reaches the processor on the next tick";
        rig.tick();

        // After the tick the processor and the indicators both hold the new state.
        EXPECT_EQ (stored (rig, r), c.after);
        expectShown (rig, r, c.shown);
        // Only button rows have a toggle state of their own to keep.
        if (! r.knobs)
            EXPECT_EQ (rig.find<WXButton> (c.control).getToggleState(), buttonWasOn);
    }
}

// Each control of every row is tried twice with shift: once to set a link and once to clear it.
TEST (EditorLinkGestures, EveryRowOnEitherControlAndNoneOnTheGroupButtons)
{
    EditorRig rig;
    rig.open();
    enableQKnobs (rig);

    for (const auto& r : rows)
        for (const char* control : { r.a, r.b })
        {
            SCOPED_TRACE (control);
            doubleClick (rig.find (control), shift);
            rig.tick();
            // NE rather than EQ 1, because shift from 0 stores -1 on pan and 1 on the other rows.
            EXPECT_NE (stored (rig, r), 0);
            doubleClick (rig.find (control), shift);
            rig.tick();
            // The second shift clears whichever state the first one stored, so each row is back at
            // 0 before the next control is tried.
            EXPECT_EQ (stored (rig, r), 0);
        }

    // Only a plain click acts on the group buttons.
    for (const char* id : { "apLinkButton", "apInvLinkButton" })
    {
        // Shift and alt double clicks on both group buttons. No row may change, even after the
        // tick.
        doubleClick (rig.find (id), shift);
        doubleClick (rig.find (id), alt);
    }
    rig.tick();
    for (const auto& r : rows)
        EXPECT_EQ (stored (rig, r), 0) << r.name;
}

TEST (EditorLinkGestures, ClosingWithinOneTickStillStoresTheStateAndItSurvivesAReload)
{
    EditorRig rig;
    rig.open();
    // Alt on an unlinked row stores -1.
    doubleClick (rig.find ("delayKnobL"), alt);
    // A shift on the right mute stores into linkMuteL, the setting of the left and right mutes
    // row.
    doubleClick (rig.find ("muteButtonR"), shift);
    // No tick runs between the gestures and the close, so the close itself must hand both states
    // to the processor.
    rig.close();
    EXPECT_EQ (rig.processor->linkDelay.load(), -1);
    EXPECT_EQ (rig.processor->linkMuteL.load(), 1);

    // A saved project brings them back into a new editor.
    EditorRig reloaded;
    // The first rig's saved state is loaded into a processor before its editor exists.
    reloaded.loadState (rig.saveState());
    reloaded.open();
    reloaded.tick();
    // The loaded states reach the new editor's indicators after its first tick.
    expectShown (reloaded, row ("delay"), -1);
    expectShown (reloaded, row ("left and right mutes"), 1);
    EXPECT_EQ (reloaded.processor->linkDelay.load(), -1);
}

//==============================================================================
namespace
{
    // The four rows the group buttons act on, in the order setApRows assigns states to them.
    const char* const apRows[] = { "all-pass frequency", "all-pass phase", "all-pass Q", "all-pass order" };

    // Precondition: states holds one value per apRows entry, in the same order. They are written
    // straight into the processor before the editor opens.
    void setApRows (EditorRig& rig, std::initializer_list<int> states)
    {
        auto s = states.begin();
        for (const char* name : apRows)
            (*rig.processor.*row (name).setting) = *s++;
    }

    // Checks the processor setting and the indicators of all four rows against one state.
    void expectApRows (EditorRig& rig, int state)
    {
        for (const char* name : apRows)
        {
            EXPECT_EQ (stored (rig, row (name)), state) << name;
            expectShown (rig, row (name), state);
        }
    }
}

TEST (EditorLinkGroupButtons, LinkInvertAndClearTheFourAllpassRows)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> before;
        const char* button;
        int after;
        bool linkLit, invLit;
    };

    // From these cases: the link button sets all four rows to 1, unless all four already hold 1,
    // in which case it clears them. The invert button does the same with -1. A button is lit only
    // while all four rows hold its state.
    const Case cases[] = {
        { "frequency linked, the rest off",   { 1, 0, 0, 0 },     "apLinkButton",    1,  true,  false },
        { "all inverted, link",               { -1, -1, -1, -1 }, "apLinkButton",    1,  true,  false },
        { "all linked, link again",           { 1, 1, 1, 1 },     "apLinkButton",    0,  false, false },
        { "mixed, invert",                    { 1, -1, 0, 1 },    "apInvLinkButton", -1, false, true },
        { "all linked, invert",               { 1, 1, 1, 1 },     "apInvLinkButton", -1, false, true },
        { "all inverted, invert again",       { -1, -1, -1, -1 }, "apInvLinkButton", 0,  false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        setApRows (rig, c.before);
        rig.open();
        rig.tick();

        // The click lights or unlights the buttons at once, before any tick.
        click (rig.find (c.button));
        EXPECT_EQ (rig.find<WXButton> ("apLinkButton").getToggleState(), c.linkLit);
        EXPECT_EQ (rig.find<WXButton> ("apInvLinkButton").getToggleState(), c.invLit);

        // The tick hands the new rows to the processor and must not undo the buttons' lit state.
        rig.tick();
        expectApRows (rig, c.after);
        EXPECT_EQ (rig.find<WXButton> ("apLinkButton").getToggleState(), c.linkLit);
        EXPECT_EQ (rig.find<WXButton> ("apInvLinkButton").getToggleState(), c.invLit);
    }
}

TEST (EditorLinkGroupButtons, UnlinkingOneRowUnlightsTheGroupButtonOnTheNextTick)
{
    EditorRig rig;
    rig.open();
    // Links all four all-pass rows.
    click (rig.find ("apLinkButton"));
    rig.tick();
    ASSERT_TRUE (rig.find<WXButton> ("apLinkButton").getToggleState());

    // Shift on a linked row clears it, leaving three of the four linked.
    doubleClick (rig.find ("apOrderButtonL"), shift);
    rig.tick();
    // The button stays lit only while all four rows are linked. The other rows keep their link, as
    // the two loads below show.
    EXPECT_FALSE (rig.find<WXButton> ("apLinkButton").getToggleState());
    EXPECT_EQ (rig.processor->linkFreq.load(), 1);
    EXPECT_EQ (rig.processor->linkOrd.load(), 0);
}

//==============================================================================
namespace
{
    // One knob turn, to a plain parameter value.
    struct Move
    {
        const char* knob;
        double to;
    };

    // One propagation case: a row opened with a link state and starting values, knob moves made in
    // order, then the expected values of both sides.
    struct PropagationCase
    {
        const char* name;
        const char* row;
        int state;
        float a, b;                    // the parameters before the editor opens
        std::vector<Move> moves;
        double expectA, expectB;
    };

    // Maps knob component IDs to parameter IDs, for knob rows only. std::map::at throws for any ID
    // missing here, such as a button's.
    const char* parameterOf (const char* knobId)
    {
        static const std::map<juce::String, const char*> ids {
            { "gainKnobL", "gainL" }, { "gainKnobR", "gainR" }, { "delayKnobL", "delayL" }, { "delayKnobR", "delayR" },
            { "apFreqKnobL", "apFcL" }, { "apFreqKnobR", "apFcR" }, { "apPhaseKnobL", "apPhaseL" },
            { "apPhaseKnobR", "apPhaseR" }, { "apQKnobL", "apQL" }, { "apQKnobR", "apQR" }, { "panKnobL", "panL" },
            { "panKnobR", "panR" }, { "midGainKnob", "midGain" }, { "sideGainKnob", "sideGain" },
            { "asymmetryKnob", "asymmetry" }, { "rotationKnob", "rotation" },
        };
        return ids.at (knobId);
    }

    // Sets a plain value on a processor that may have no editor yet. It converts the value into
    // the parameter's 0 to 1 range and notifies the host and listeners.
    void setParam (Processor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    // An editor opened on a knob row whose parameters and link state were set beforehand.
    void openOnRow (EditorRig& rig, const Row& r, int state, float a, float b)
    {
        // The parameters and the link state are written before open, so the knobs start at these
        // values and measure their first change from them.
        setParam (*rig.processor, parameterOf (r.a), a);
        setParam (*rig.processor, parameterOf (r.b), b);
        (*rig.processor.*r.setting) = state;
        rig.open();
        enableQKnobs (rig);
    }

    // Checks both the knobs and the parameters they write, so a partner that moved only on screen,
    // or only in the processor, fails.
    void expectRowValues (EditorRig& rig, const Row& r, double a, double b, double tolerance)
    {
        EXPECT_NEAR (rig.find<KestrovanKnob> (r.a).getValue(), a, tolerance);
        EXPECT_NEAR (rig.find<KestrovanKnob> (r.b).getValue(), b, tolerance);
        EXPECT_NEAR (rig.raw (parameterOf (r.a)), a, tolerance);
        EXPECT_NEAR (rig.raw (parameterOf (r.b)), b, tolerance);
    }
}

TEST (EditorLinkPropagation, KnobChangesReachThePartnerAndItsParameter)
{
    // Traces. "Linked, twice" moves gainL 0 → 6 → 4, and gainR follows to 4. In "clamped", gainR
    // starts 6 above; the expected 42 after gainL returns to 40 means the first +6 left it at 48,
    // not 52, so the clamp took 4 of the offset. For delay, the right goes +5 and the left 0 → 5.
    // Frequency moves in hertz: 5000 + 100 gives 5100, not the 5500 a ratio would give.
    const PropagationCase cases[] = {
        { "linked, twice",                  "gain", 1,  0, 0,   { { "gainKnobL", 6 }, { "gainKnobL", 4 } }, 4, 4 },
        { "inverted",                       "gain", -1, 0, 0,   { { "gainKnobR", 3 } }, -3, 3 },
        { "clamped, the offset changes",    "gain", 1,  40, 46, { { "gainKnobL", 46 }, { "gainKnobL", 40 } }, 40, 42 },
        { "clamped at the bottom",          "gain", -1, -10, -95, { { "gainKnobL", 0 } }, 0, -100 },
        { "delay keeps its offset",         "delay", 1, 0, 10,  { { "delayKnobR", 15 } }, 5, 15 },
        { "degree for degree",              "asymmetry and rotation", 1, 0, 0, { { "asymmetryKnob", 60 } }, 60, 45 },
        { "rotation back to asymmetry",     "asymmetry and rotation", -1, 10, 0, { { "rotationKnob", -20 } }, 30, -20 },
        { "hertz, not proportion",          "all-pass frequency", 1, 1000, 5000, { { "apFreqKnobL", 1100 } }, 1100, 5100 },
        { "hertz, clamped",                 "all-pass frequency", 1, 1000, 19950, { { "apFreqKnobL", 1100 } }, 1100, 20000 },
        { "mid and side inverted",          "mid and side", -1, 0, 0, { { "midGainKnob", -6 } }, -6, 6 },
        // Pan: stored -1 (gold, the shift gesture) mirrors the move, stored 1 (violet) repeats it.
        { "pan gold, from the left",        "pan", -1, 0, 0,    { { "panKnobL", 30 } }, 30, -30 },
        { "pan violet, from the left",      "pan", 1,  0, -40,  { { "panKnobL", 30 } }, 30, -10 },
        { "pan gold, from the right",       "pan", -1, 0, 0,    { { "panKnobR", -20 } }, 20, -20 },
        { "pan violet, from the right",     "pan", 1,  50, -40, { { "panKnobR", -20 } }, 70, -20 },
        { "pan violet, clamped",            "pan", 1,  90, -5,  { { "panKnobL", 100 } }, 100, 0 },
        { "row off",                        "gain", 0, 0, 0,    { { "gainKnobL", 6 } }, 6, 0 },
    };

    // Each case opens a fresh rig with the Q knobs enabled, so moves on the Q row count.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& r = row (c.row);
        EditorRig rig;
        openOnRow (rig, r, c.state, c.a, c.b);

        for (const auto& m : c.moves)
            turn (rig.find<KestrovanKnob> (m.knob), m.to);

        // Frequency values are compared within 0.01 Hz, the others within 1e-4.
        expectRowValues (rig, r, c.expectA, c.expectB, juce::String (c.row) == "all-pass frequency" ? 0.01 : 1e-4);
    }
}

TEST (EditorLinkPropagation, ADisabledQKnobIsStillMovedByItsPartner)
{
    EditorRig rig;
    // The Q row is linked, but only the left side gets second order and phase, so the right Q knob
    // stays disabled.
    rig.processor->linkQ = 1;
    setParam (*rig.processor, "apPhaseL", 90.0f);
    setParam (*rig.processor, "apOrder2L", 1.0f);
    rig.open();
    rig.tick();
    auto& right = rig.find<KestrovanKnob> ("apQKnobR");
    // The test only means something if the partner really is disabled.
    ASSERT_FALSE (right.isEnabled());

    // Turning the enabled knob moves the disabled partner and writes its parameter apQR.
    turn (rig.find<KestrovanKnob> ("apQKnobL"), 3.0);
    EXPECT_NEAR (right.getValue(), 3.0, 1e-6);
    EXPECT_NEAR (rig.raw ("apQR"), 3.0f, 1e-6);
}

TEST (EditorLinkPropagation, LinkingMeasuresTheFirstChangeFromTheValuesAtThatMoment)
{
    // Knobs moved while the row is off, then linked by a gesture or by a group button.
    for (const char* linkBy : { "gesture", "group button" })
    {
        SCOPED_TRACE (linkBy);
        EditorRig rig;
        rig.open();
        // The phase knobs are moved to 40 and 100 while the row is off, a 60 degree offset the
        // link must keep.
        auto& left = rig.find<KestrovanKnob> ("apPhaseKnobL");
        auto& right = rig.find<KestrovanKnob> ("apPhaseKnobR");
        turn (left, 40.0);
        turn (right, 100.0);

        // Either a shift gesture on the left knob, or the group button, which links all four
        // all-pass rows including phase.
        if (juce::String (linkBy) == "gesture")
            doubleClick (left, shift);
        else
            click (rig.find ("apLinkButton"));

        // The left goes +10 from where it stood when the link was made, so the right must go from
        // 100 to 110.
        turn (left, 50.0);
        EXPECT_NEAR (right.getValue(), 110.0, 1e-4);
    }
}

// Mend: after a propagation the partner's next change is measured from where the link put it,
// so the link never carries the partner's own earlier moves back.
TEST (EditorLinkPropagation, ThePartnersNextChangeStartsWhereTheLinkLeftIt)
{
    EditorRig rig;
    // Gain is linked before open.
    rig.processor->linkGain = 1;
    rig.open();
    auto& left = rig.find<KestrovanKnob> ("gainKnobL");
    auto& right = rig.find<KestrovanKnob> ("gainKnobR");

    // Six on the left moves the right by the same amount, to 6, as asserted.
    turn (left, 6.0);
    ASSERT_NEAR (right.getValue(), 6.0, 1e-6);
    // The right goes +1 from 6, where the link left it, so the left follows by +1 to 7.
    turn (right, 7.0);
    EXPECT_NEAR (left.getValue(), 7.0, 1e-6);
    EXPECT_NEAR (rig.raw ("gainL"), 7.0f, 1e-6);

    // Alternating changes keep the pair's offset.
    turn (left, 2.0);
    // Left 7 → 2 is -5, taking the right from 7 to 2; the pair keeps its zero offset throughout.
    EXPECT_NEAR (right.getValue(), 2.0, 1e-6);
}

// Mend: a change that is no change (a float round trip through a parameter) writes nothing.
TEST (EditorLinkPropagation, ARoundTripThroughTheParameterDoesNotRewriteThePartner)
{
    // Counts parameter change notifications for one parameter index. The index -1 matches nothing
    // until the test sets it.
    struct Counter : juce::AudioProcessorListener
    {
        int index = -1, count = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { count += i == index ? 1 : 0; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    EditorRig rig;
    rig.processor->linkFreq = 1;
    setParam (*rig.processor, "apFcR", 3333.3f);
    rig.open();

    // Listens only to the partner apFcR, so the count is the number of writes the link makes to
    // it.
    Counter partner;
    partner.index = rig.processor->parameters.getParameter ("apFcR")->getParameterIndex();
    rig.processor->addListener (&partner);

    auto& left = rig.find<KestrovanKnob> ("apFreqKnobL");
    int roundTrips = 0;
    // Four targets, some of which the knob cannot keep exactly once they pass through the float
    // parameter.
    for (double to : { 1234.5, 2345.6, 777.7, 1500.25 })
    {
        turn (left, to);
        // Counts the moves where the knob's final value differs from the target rounded to float.
        roundTrips += left.getValue() != (double) (float) to ? 1 : 0;
    }
    rig.processor->removeListener (&partner);

    // The knob ended at its parameter's value, not at the one set: each change came back once more.
    ASSERT_GT (roundTrips, 0);
    // The ASSERT keeps the test meaningful: without at least one round trip the count would prove
    // nothing. Exactly one write per turn means the value coming back to the left knob caused no
    // second write to apFcR.
    EXPECT_EQ (partner.count, 4);
}

//==============================================================================
// Mend: a linked reset leaves both knobs and both parameters at their defaults.
TEST (EditorLinkReset, BothKnobsEndAtTheirDefaults)
{
    struct Case
    {
        const char* name;
        const char* row;
        int state;
        float a, b;
        const char* knob;
        double expectA, expectB;
    };

    // A ctrl double click resets the named knob. In "partner clamped", gain is inverted at 20 and
    // -100 and reset from the right: both still end at 0, not at the offset between them. Q's
    // default is 1. With the row off, only the clicked knob resets and gainR stays at 6.
    const Case cases[] = {
        { "both moved together",          "gain", 1,  6, 6,   "gainKnobL", 0, 0 },
        { "partner already at default",   "gain", 1,  6, 0,   "gainKnobL", 0, 0 },
        { "partner clamped",              "gain", -1, 20, -100, "gainKnobR", 0, 0 },
        { "reset from the partner",       "mid and side", 1, 0, -12, "sideGainKnob", 0, 0 },
        { "pan gold",                     "pan", -1, 40, 0,   "panKnobL", 0, 0 },
        { "Q defaults to 1",              "all-pass Q", 1, 5, 1, "apQKnobL", 1, 1 },
        { "row off: only the knob",       "gain", 0,  6, 6,   "gainKnobL", 0, 6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& r = row (c.row);
        EditorRig rig;
        openOnRow (rig, r, c.state, c.a, c.b);

        // The values are checked straight after this, so the reset and its propagation need no
        // tick.
        doubleClick (rig.find (c.knob), ctrl);
        expectRowValues (rig, r, c.expectA, c.expectB, 1e-6);

        // Both ends measure their next change from there.
        if (c.state == 1)
        {
            // Linked rows only: turning the second knob 2 above its default moves the first by +2
            // as well, so the reset left both ends measuring from the defaults.
            turn (rig.find<KestrovanKnob> (r.b), c.expectB + 2.0);
            EXPECT_NEAR (rig.find<KestrovanKnob> (r.a).getValue(), c.expectA + 2.0, 1e-6);
        }
    }
}

//==============================================================================
TEST (EditorLinkToggles, MirroredLinkedAndInverted)
{
    struct Case
    {
        const char* row;
        const char* button;
        const char* own;
        const char* partnerButton;
        const char* partner;
        int state;
        bool partnerBefore;
        bool partnerAfter;
    };

    // State 1 sets the partner to the clicked button's new state (on). State -1 sets it to the
    // opposite (off, from on). State 0 leaves it alone. Each partnerBefore is chosen so that
    // states 1 and -1 really change the partner.
    const Case cases[] = {
        { "polarity", "polarityButtonL", "polarityL", "polarityButtonR", "polarityR", 1, false, true },
        { "polarity", "polarityButtonL", "polarityL", "polarityButtonR", "polarityR", -1, true, false },
        { "polarity", "polarityButtonR", "polarityR", "polarityButtonL", "polarityL", 0, false, false },
        { "left and right mutes", "muteButtonR", "muteR", "muteButtonL", "muteL", 1, false, true },
        { "left and right mutes", "muteButtonL", "muteL", "muteButtonR", "muteR", -1, true, false },
        { "mid and side mutes", "muteSideButton", "muteSide", "muteMidButton", "muteMid", -1, true, false },
        { "mid and side mutes", "muteMidButton", "muteMid", "muteSideButton", "muteSide", 1, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + " " + juce::String (c.state));
        EditorRig rig;
        (*rig.processor.*row (c.row).setting) = c.state;
        // Plain values 1 and 0 stand for on and off, set before the editor opens.
        setParam (*rig.processor, c.partner, c.partnerBefore ? 1.0f : 0.0f);
        rig.open();
        rig.tick();

        // The click turns the clicked button on, and its parameter and the partner's are written
        // at once, before any tick.
        click (rig.find (c.button));
        EXPECT_TRUE (rig.find<WXButton> (c.button).getToggleState());
        EXPECT_EQ (rig.raw (c.own), 1.0f);
        EXPECT_EQ (rig.find<WXButton> (c.partnerButton).getToggleState(), c.partnerAfter);
        EXPECT_EQ (rig.raw (c.partner), c.partnerAfter ? 1.0f : 0.0f);

        // The tick must not bring back the partner's old state.
        rig.tick();
        EXPECT_EQ (rig.find<WXButton> (c.partnerButton).getToggleState(), c.partnerAfter);
    }
}

TEST (EditorLinkToggles, OrderButtonsMirrorTheOrderAndAreLitAgainOnTheNextTick)
{
    struct Case
    {
        int state;
        bool rightAfter;
    };

    // Three link states for the order row. Linked makes the right follow to second order; inverted
    // and off leave it at first order.
    for (const auto& c : { Case { 1, true }, Case { -1, false }, Case { 0, false } })
    {
        SCOPED_TRACE (c.state);
        EditorRig rig;
        rig.processor->linkOrd = c.state;
        rig.open();
        rig.tick();

        // Turns the left side to second order, the plain value 1 on apOrder2L.
        click (rig.find ("apOrderButtonL"));
        EXPECT_EQ (rig.raw ("apOrder2L"), 1.0f);
        EXPECT_EQ (rig.raw ("apOrder2R"), c.rightAfter ? 1.0f : 0.0f);
        EXPECT_TRUE (rig.find<WXButton> ("apOrderButtonL").getToggleState());

        rig.tick();
        // After the tick both order buttons are lit whatever their order, so the lit state alone
        // does not tell the order.
        for (const char* id : { "apOrderButtonL", "apOrderButtonR" })
            EXPECT_TRUE (rig.find<WXButton> (id).getToggleState()) << id;
        // Only the caption tells the right side's order.
        EXPECT_EQ (rig.find<WXButton> ("apOrderButtonR").getText(), c.rightAfter ? "2nd" : "1st");
    }
}

//==============================================================================
// Mend: a slot recall and a host load install exactly the stored values, with links on; the
// links stay in force for the changes after it.
namespace
{
    // The live state at 0 / 0 with gain linked and inverted-linked mid and side, and a state to
    // install that holds values no link would give.
    void linkGainAndMidSide (Processor& p)
    {
        // Gain linked, mid and side inverted, set directly on the processor.
        p.linkGain = 1;
        p.linkMidSide = -1;
    }

    // Values no link would produce: gain 3 and -5 differ, and mid 4 and side 2 are not each
    // other's negation.
    void setStoredValues (Processor& p)
    {
        setParam (p, "gainL", 3.0f);
        setParam (p, "gainR", -5.0f);
        setParam (p, "midGain", 4.0f);
        setParam (p, "sideGain", 2.0f);
    }

    // Reads the value property of the child whose id matches, in the slot's copy, and casts it to
    // float.
    float slotValue (Processor& p, int slot, const char* id)
    {
        return (float) p.getSlotCopy (slot).getChildWithProperty ("id", id).getProperty ("value");
    }

    // Each value must match in three places: the live parameter, the knob and the slot copy. A
    // recall that propagated through a link, or that altered the slot, fails here.
    void expectStoredValues (EditorRig& rig, int slot)
    {
        const struct { const char* id; const char* knob; float value; } expected[] = {
            { "gainL", "gainKnobL", 3.0f }, { "gainR", "gainKnobR", -5.0f },
            { "midGain", "midGainKnob", 4.0f }, { "sideGain", "sideGainKnob", 2.0f },
        };

        for (const auto& e : expected)
        {
            EXPECT_FLOAT_EQ (rig.raw (e.id), e.value) << e.id;
            EXPECT_FLOAT_EQ ((float) rig.find<KestrovanKnob> (e.knob).getValue(), e.value) << e.knob;
            EXPECT_FLOAT_EQ (slotValue (*rig.processor, slot, e.id), e.value) << e.id << " in slot " << slot;
        }
    }

    // Worked: gainL 3 → 4 is +1, so linked gainR goes -5 → -4. midGain 4 → 5 is +1, so inverted
    // sideGain goes 2 → 1.
    void expectLinksStillInForce (EditorRig& rig)
    {
        turn (rig.find<KestrovanKnob> ("gainKnobL"), 4.0);
        EXPECT_NEAR (rig.raw ("gainR"), -4.0f, 1e-5);
        turn (rig.find<KestrovanKnob> ("midGainKnob"), 5.0);
        EXPECT_NEAR (rig.raw ("sideGain"), 1.0f, 1e-5);
    }

    // Particles only leave on the next tick: a paint after it shows whether any were queued.
    bool anyParticlesAfterATick (EditorRig& rig)
    {
        // The two paints are compared pixel by pixel, and the first difference returns true;
        // identical images mean nothing changed across the tick.
        const auto before = rig.paintOwn();
        rig.tick();
        const auto after = rig.paintOwn();
        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                    return true;
        return false;
    }
}

TEST (EditorLinkInstall, ASlotRecallInstallsExactlyTheStoredValues)
{
    EditorRig rig;
    setStoredValues (*rig.processor);
    ASSERT_TRUE (rig.processor->switchToSlot (1));   // slot A keeps them, slot B is live at defaults
    // The links are set after the switch, on the live slot B, so the recall of A happens with
    // links on.
    linkGainAndMidSide (*rig.processor);
    rig.open();
    rig.tick();

    press (rig.find<juce::TextButton> ("slotButtonA"));
    // No particles: installing the slot moved no partner through a link.
    EXPECT_FALSE (anyParticlesAfterATick (rig));
    expectStoredValues (rig, 0);

    // Away and back again: slot B was not altered either, and A is still as stored.
    press (rig.find<juce::TextButton> ("slotButtonB"));
    // Slot B comes back with both gains at 0, so the recall of A wrote nothing into it.
    EXPECT_FLOAT_EQ (rig.raw ("gainL"), 0.0f);
    EXPECT_FLOAT_EQ (rig.raw ("gainR"), 0.0f);
    press (rig.find<juce::TextButton> ("slotButtonA"));
    // Two ticks after coming back, slot A must still hold its stored values.
    rig.tick (2);
    expectStoredValues (rig, 0);

    // The links still apply after the recall.
    expectLinksStillInForce (rig);
}

TEST (EditorLinkInstall, AHostLoadInstallsExactlyTheStoredValuesOnAnyThread)
{
    // Three ways a host load can reach the editor: on the message thread; on another thread, with
    // a tick before the posted updates arrive; on another thread, with the updates delivered
    // before the tick.
    enum class How { messageThread, otherThreadTickFirst, otherThreadUpdatesFirst };

    for (auto how : { How::messageThread, How::otherThreadTickFirst, How::otherThreadUpdatesFirst })
    {
        SCOPED_TRACE ((int) how);

        juce::MemoryBlock project;
        {
            Processor source;
            setStoredValues (source);
            linkGainAndMidSide (source);
            // The block is emptied before the source processor writes its state into it.
            project.setSize (0);
            source.getStateInformation (project);
        }

        EditorRig rig;
        linkGainAndMidSide (*rig.processor);
        rig.open();
        rig.tick();

        if (how == How::messageThread)
        {
            rig.loadState (project);
        }
        else
        {
            // The attachments hear of the new values later, through their asynchronous updates.
            std::thread host ([&] { rig.loadState (project); });
            // Joined at once, so the load is complete before the test goes on and only the
            // attachments' posted updates are still pending.
            host.join();
        }

        // Runs the message loop for 50 ms to deliver the posted updates.
        const auto deliverUpdates = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); };
        // In the third way the updates arrive before the first tick.
        if (how == How::otherThreadUpdatesFirst)
            deliverUpdates();

        // In every way, the load plus one tick sends no particles: the installed values are not
        // carried to partners.
        EXPECT_FALSE (anyParticlesAfterATick (rig));
        // Delivers any updates still pending, then ticks, before the values are checked.
        deliverUpdates();
        rig.tick();

        // The loaded values are also expected in slot 0's copy.
        expectStoredValues (rig, 0);
        expectLinksStillInForce (rig);
    }
}

//==============================================================================
// Mend: the editor hands over only the link states it changed itself, and takes the states a
// host load brings.
TEST (EditorLinkStates, ALoadedStateIsNeverOverwrittenByTheEditorsOlderStates)
{
    // A saved state with linkPan at 1, taken from a fresh processor.
    juce::MemoryBlock unlinked;
    {
        Processor source;
        source.linkPan = 1;
        source.getStateInformation (unlinked);
    }

    struct Case
    {
        const char* name;
        bool gestureAfterLastTick;
        bool tickBeforeClosing;
    };

    // Three ways to close after the load: at once, after one tick, or with a gesture made before
    // the load but never handed over.
    const Case cases[] = {
        { "closed right after the load", false, false },
        { "a tick, then closed", false, true },
        { "a gesture, the load, then closed", true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        rig.open();
        // Links gain and ticks, so the editor's own state has gain at 1 when the load comes.
        doubleClick (rig.find ("gainKnobL"), shift);
        rig.tick();
        // For the third case, a mute gesture follows this check with no tick before the load, so
        // it stays pending.
        ASSERT_EQ (rig.processor->linkGain.load(), 1);

        if (c.gestureAfterLastTick)
            doubleClick (rig.find ("muteButtonL"), shift);

        // The load brings pan 1 and gain 0. Whether the editor ticks before closing varies by
        // case.
        rig.loadState (unlinked);
        if (c.tickBeforeClosing)
        {
            rig.tick();
            // After the tick the editor shows the loaded states: gain off, and pan violet for its
            // stored 1.
            expectShown (rig, row ("gain"), 0);
            expectShown (rig, row ("pan"), -1);
        }
        // Closing hands over pending states, and none of the editor's older ones may replace the
        // loaded ones.
        rig.close();

        // Gain is back at 0 and the pending mute gesture is dropped, while the loaded pan link
        // stays.
        EXPECT_EQ (rig.processor->linkGain.load(), 0);
        EXPECT_EQ (rig.processor->linkMuteL.load(), 0);
        EXPECT_EQ (rig.processor->linkPan.load(), 1);
    }

    // Changes made after the editor followed the load are the user's and are handed over.
    EditorRig rig;
    rig.open();
    rig.loadState (unlinked);
    // The editor follows the load on this tick.
    rig.tick();
    // A gesture made after that is the user's, stored on the next tick without disturbing the
    // loaded pan link.
    doubleClick (rig.find ("delayKnobR"), shift);
    rig.tick();
    EXPECT_EQ (rig.processor->linkDelay.load(), 1);
    EXPECT_EQ (rig.processor->linkPan.load(), 1);
}

//==============================================================================
namespace
{
    // Every knob row linked or inverted, its two sides apart.
    struct OpeningRow
    {
        const char* row;
        int state;
        float a, b;
    };

    // Each knob row is set apart with a link on, so an opening that pushed values through a link
    // would show up as changed values.
    const OpeningRow openingRows[] = {
        { "gain", 1, -20.0f, 5.0f },
        { "delay", -1, 10.0f, 30.0f },
        { "all-pass frequency", 1, 300.0f, 5000.0f },
        { "all-pass phase", -1, 40.0f, 120.0f },
        { "pan", -1, 20.0f, -70.0f },
        { "mid and side", 1, -6.0f, 3.0f },
        { "asymmetry and rotation", -1, 30.0f, -10.0f },
        { "all-pass Q", 1, 0.7f, 4.0f },
    };

    // The editor built as a Linux host builds it: on the host's GUI thread, which holds the
    // message manager's lock but is not the message thread, so that every attachment hands its
    // knob the parameter's value later. `whileOpening` runs on that thread before it lets go.
    void openOnHostThread (EditorRig& rig, const std::function<void()>& whileOpening)
    {
        // Atomic because the host thread writes it and the test thread reads it.
        std::atomic<bool> done { false };
        std::thread host ([&]
        {
            // JUCE grants this lock only while the message thread is dispatching, so the test
            // thread runs the loop below instead of joining at once.
            const juce::MessageManagerLock lock;
            rig.open();
            whileOpening();
            done = true;
        });
        // Pumps messages until the host thread is done, with a limit of 10000.
        testloop::run (10000, [&] { return done.load(); });
        host.join();

        // Everything the attachments posted is delivered before this.
        bool delivered = false;
        juce::MessageManager::callAsync ([&] { delivered = true; });
        // Waits, with the same limit, until that last posted message arrives.
        testloop::run (10000, [&] { return delivered; });
    }
}

// Mend: opening the editor off the message thread writes no parameter and sends no particle;
// the first linked change is measured from the values the knobs show.
TEST (EditorLinkOpening, OnAHostThreadNothingMovesAndTheFirstChangeStillPropagates)
{
    struct Case
    {
        const char* name;
        std::optional<float> gainLWhileOpening;   // an automation change before the first values arrive
        float expectGainR;
    };

    // In the second case gainL goes from -20 to -19 during opening, +1 dB, so linked gainR must
    // follow from 5 to 6, and that propagation is expected to send particles. The first case moves
    // nothing and sends none.
    const Case cases[] = {
        { "nothing changes", std::nullopt, 5.0f },
        { "gainL automated by +1 dB before its knob shows it", -19.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        // Every opening row is written to the processor before the editor exists.
        for (const auto& o : openingRows)
        {
            const auto& r = row (o.row);
            setParam (*rig.processor, parameterOf (r.a), o.a);
            setParam (*rig.processor, parameterOf (r.b), o.b);
            (*rig.processor.*r.setting) = o.state;
        }

        openOnHostThread (rig, [&]
        {
            if (c.gainLWhileOpening)
                setParam (*rig.processor, "gainL", *c.gainLWhileOpening);
        });

        // Particles are expected only when the automated change had to reach the partner.
        EXPECT_EQ (anyParticlesAfterATick (rig), c.gainLWhileOpening.has_value()) << "particles after opening";
        for (const auto& o : openingRows)
        {
            SCOPED_TRACE (o.row);
            const auto& r = row (o.row);
            // Only the gain row differs between the cases: gainL takes the automated value when
            // there is one, and gainR the expected follower value.
            const bool gain = juce::String (o.row) == "gain";
            const float a = gain ? c.gainLWhileOpening.value_or (o.a) : o.a;
            const float b = gain ? c.expectGainR : o.b;
            expectRowValues (rig, r, a, b, juce::String (o.row) == "all-pass frequency" ? 0.01 : 1e-4);
        }

        // A change made right after opening reaches the partner, as any other.
        turn (rig.find<KestrovanKnob> ("midGainKnob"), -5.0);
        // Worked: mid goes -6 → -5, which is +1, so linked side goes 3 → 4.
        EXPECT_NEAR (rig.raw ("sideGain"), 4.0f, 1e-4);
    }
}
