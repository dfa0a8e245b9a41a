#pragma once

#include "wendrax/editor/LinkFlow.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <array>
#include <atomic>
#include <optional>

// The control pairs the editor can link, in the order of its link states. Eight are knob pairs,
// four pairs of toggle buttons.
enum class LinkRow
{
    gain,
    delay,
    allPassFrequency,
    allPassPhase,
    polarity,
    pan,
    midSide,
    asymmetryRotation,
    allPassQ,
    allPassOrder,
    mutes,
    midSideMutes
};

// One end of a row: control A (where the editor installs the row's callbacks first) or B.
enum class LinkSide
{
    a,
    b
};

/*  The links of Wendrax's editor, without the controls: each row's state (0 off, 1 linked, -1
    inverted), what a change of a linked knob does to its partner, the particles each change
    sends along the row's line, and the hand-over of the states to the processor. The editor
    wires its controls to it and applies what it answers. Message thread only.

    A knob row keeps one last value per knob: the value from which the next change of that knob
    is measured, both for its partner and for its particles. */
class LinkModel
{
public:
    static constexpr int rowCount = 12;

    // One row of the link table: the processor setting that keeps its state while no editor is
    // open, and whether its knobs run over mirrored ranges (the pan knobs: the row shows its state
    // negated, so a stored -1 shows gold, and a change is carried over in proportion to the
    // ranges). The editor's table names each row's controls, knobs or toggle buttons.
    struct Row
    {
        std::atomic<int> WendraxAudioProcessor::* setting;
        bool mirroredRanges;
    };

    static const Row& row (LinkRow) noexcept;

    // The all-pass rows that the two group buttons link at once.
    static constexpr std::array<LinkRow, 4> allPassGroup { LinkRow::allPassFrequency, LinkRow::allPassPhase,
                                                           LinkRow::allPassQ, LinkRow::allPassOrder };

    //==============================================================================
    int state (LinkRow) const noexcept;

    // What the row shows (on indicators, lines and particles): 1 gold, -1 violet, 0 nothing.
    int shownState (LinkRow) const noexcept;

    // The state a shift gesture toggles (shown gold); an alt gesture toggles its negation.
    static int shiftGestureState (LinkRow) noexcept;

    // Toggles the row between `newState` (1 or -1) and off: any other state becomes newState.
    void toggle (LinkRow, int newState) noexcept;

    // Whether all four all-pass rows are in `state`.
    bool allPassGroupIs (int state) const noexcept;

    // A group button: the four all-pass rows go off when all four were in `newState`, else all
    // take it. Answers whether they are in `newState` now.
    bool toggleAllPassGroup (int newState) noexcept;

    //==============================================================================
    // Takes the processor's states as they are; anything not handed over yet is dropped (the
    // processor's states are newer). Answers whether any state changed.
    bool loadFrom (const WendraxAudioProcessor&) noexcept;

    // Hands over the states of the rows changed here since the last hand-over or load.
    void pushTo (WendraxAudioProcessor&) noexcept;
    bool hasChangesToPush() const noexcept { return unpushedRows != 0; }

    //==============================================================================
    // Knob rows.
    struct Range
    {
        double minimum, maximum;
    };

    // A knob's value, step and range, as the model needs them to link it.
    struct Knob
    {
        double value, interval;
        Range range;
    };

    // The values from which both knobs' next changes are measured (when a row is linked, when
    // the editor opens, after a reset or a state was installed).
    void setLastValues (LinkRow, double valueA, double valueB) noexcept;
    double lastValue (LinkRow, LinkSide) const noexcept;

    // A knob of the row moved. While the row is linked and no propagation is in progress, its
    // particles are queued, its last value taken, and the answer is where its partner goes: the
    // same change (linked) or the opposite one (inverted), scaled from the knob's range to the
    // partner's on the pan row, held within the partner's range. Nothing when the row is off, a
    // propagation is in progress or the change is no change (a float round trip).
    std::optional<double> knobMoved (LinkRow, LinkSide moved, const Knob& knob, const Knob& partner) noexcept;

    // The partner's value after the editor set it (its parameter may have snapped it): the
    // partner's next change is measured from there.
    void partnerSettled (LinkRow, LinkSide partner, double value) noexcept;

    // Raised while the editor moves a partner or installs values: changes that arrive meanwhile
    // neither propagate nor send particles.
    bool isPropagating() const noexcept { return linkGuard; }
    [[nodiscard]] juce::ScopedValueSetter<bool> propagating() noexcept { return { linkGuard, true }; }

    //==============================================================================
    // Particles: one tick (or `steps` at once) for every row. A row that is off loses its particles.
    void tickFlows (int steps = 1) noexcept;
    const LinkFlow& flow (LinkRow) const noexcept;

private:
    static int index (LinkRow r) noexcept { return (int) r; }

    int linkStates[rowCount] {};
    std::array<LinkFlow, rowCount> linkFlows {};   // used by the knob rows
    juce::uint32 unpushedRows = 0;                 // one bit per row changed here since the last push
    bool linkGuard = false;
};
