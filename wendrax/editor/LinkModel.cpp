/*
 * Holds each link row's state as a local copy of the processor's per-row values. Toggles mark
 * their rows in the unpushedRows bit mask, and pushTo writes only those rows back, so rows the
 * user did not touch keep what the processor holds; loadFrom takes every row and clears the mask.
 * A state of 0 means unlinked, 1 means the partner moves the same way, and any other value means
 * it moves the opposite way. For each row, knobMoved and partnerSettled keep the last knob values
 * so the next change can be measured, and tickFlows moves that row's particles.
 */
#include "wendrax/editor/LinkModel.h"

#include <cmath>

namespace
{
    using Processor = WendraxAudioProcessor;

    // The link table, in the order of LinkRow: where the processor keeps each row's state.
    constexpr LinkModel::Row rows[LinkModel::rowCount] = {
        { &Processor::linkGain,    false },   // gain
        { &Processor::linkDelay,   false },   // delay
        { &Processor::linkFreq,    false },   // all-pass frequency
        { &Processor::linkPhase,   false },   // all-pass phase
        { &Processor::linkPol,     false },   // polarity
        { &Processor::linkPan,     true },    // pan
        { &Processor::linkMidSide, false },   // mid and side gain
        { &Processor::linkAsymRot, false },   // asymmetry and rotation
        { &Processor::linkQ,       false },   // all-pass Q
        { &Processor::linkOrd,     false },   // all-pass order
        { &Processor::linkMuteL,   false },   // left and right mutes
        { &Processor::linkMuteSid, false },   // mid and side mutes
    };

    // A change smaller than this is a float round trip through a parameter, not a move.
    constexpr double smallestLinkedChange = 1e-9;
}

const LinkModel::Row& LinkModel::row (LinkRow r) noexcept
{
    return rows[index (r)];
}

//==============================================================================
int LinkModel::state (LinkRow r) const noexcept
{
    return linkStates[index (r)];
}

int LinkModel::shownState (LinkRow r) const noexcept
{
    // On a mirrored row the stored direction is shown flipped: a stored -1 is shown as 1.
    return row (r).mirroredRanges ? -state (r) : state (r);
}

int LinkModel::shiftGestureState (LinkRow r) noexcept
{
    // A shift gesture stores -1 on mirrored rows, so it too is shown as 1.
    return row (r).mirroredRanges ? -1 : 1;
}

void LinkModel::toggle (LinkRow r, int newState) noexcept
{
    auto& s = linkStates[index (r)];
    // Choosing the state a row already has unlinks it. For example, a stored 1 toggled with 1
    // gives 0, and a stored -1 toggled with 1 gives 1.
    s = s != newState ? newState : 0;
    unpushedRows |= 1u << index (r);
}

bool LinkModel::allPassGroupIs (int s) const noexcept
{
    for (auto r : allPassGroup)
        if (state (r) != s)
            return false;

    return true;
}

bool LinkModel::toggleAllPassGroup (int newState) noexcept
{
    // If every all-pass row already has newState, the whole group is unlinked. Otherwise every row
    // in it gets newState. The return value says whether the group ended linked.
    const bool wasAll = allPassGroupIs (newState);

    for (auto r : allPassGroup)
    {
        linkStates[index (r)] = wasAll ? 0 : newState;
        unpushedRows |= 1u << index (r);
    }

    return ! wasAll;
}

//==============================================================================
bool LinkModel::loadFrom (const WendraxAudioProcessor& processor) noexcept
{
    bool changed = false;
    for (int i = 0; i < rowCount; ++i)
    {
        const int loaded = (processor.*rows[i].setting).load();
        // The comparison runs before the store, so the result reports whether any row differed
        // from what was shown.
        changed = changed || loaded != linkStates[i];
        linkStates[i] = loaded;
    }

    // Loaded values replace any local toggles that were not yet pushed.
    unpushedRows = 0;
    return changed;
}

void LinkModel::pushTo (WendraxAudioProcessor& processor) noexcept
{
    for (int i = 0; i < rowCount; ++i)
        if ((unpushedRows & (1u << i)) != 0)
            (processor.*rows[i].setting).store (linkStates[i]);

    unpushedRows = 0;
}

//==============================================================================
void LinkModel::setLastValues (LinkRow r, double valueA, double valueB) noexcept
{
    auto& f = linkFlows[(size_t) index (r)];
    f.lastA = valueA;
    f.lastB = valueB;
}

double LinkModel::lastValue (LinkRow r, LinkSide side) const noexcept
{
    const auto& f = linkFlows[(size_t) index (r)];
    return side == LinkSide::a ? f.lastA : f.lastB;
}

std::optional<double> LinkModel::knobMoved (LinkRow r, LinkSide moved, const Knob& knob, const Knob& partner) noexcept
{
    const int s = state (r);
    // Unlinked rows, and moves made while linkGuard is set, move no partner.
    if (s == 0 || linkGuard)
        return std::nullopt;

    auto& f = linkFlows[(size_t) index (r)];
    const bool fromA = moved == LinkSide::a;
    // The new value is measured from the last one seen on the side that moved.
    auto& last = fromA ? f.lastA : f.lastB;

    // Particles travel away from the knob that moved.
    if (const int n = FlowStream::particlesFor (knob.value - last, knob.interval); n > 0)
        (fromA ? f.forward : f.backward).queue (n);

    auto change = knob.value - last;
    // The last value is updated even when the change turns out too small to pass on, so tiny steps
    // do not add up into a later move.
    last = knob.value;

    if (row (r).mirroredRanges)
    {
        const auto knobSpan = knob.range.maximum - knob.range.minimum;
        // Mirrored rows carry the change as a share of the range. For example, 0.1 on a 0..1 knob
        // becomes 20 on a -100..100 partner. A knob with an empty range passes on nothing.
        change = knobSpan > 0.0 ? change / knobSpan * (partner.range.maximum - partner.range.minimum) : 0.0;
    }

    if (std::abs (change) < smallestLinkedChange)
        return std::nullopt;

    const auto p = partner.value + (s == 1 ? change : -change);
    // The partner's value is clamped into its own range, minimum first and then maximum.
    return p < partner.range.minimum ? partner.range.minimum : juce::jmin (p, partner.range.maximum);
}

void LinkModel::partnerSettled (LinkRow r, LinkSide partner, double value) noexcept
{
    auto& f = linkFlows[(size_t) index (r)];
    (partner == LinkSide::a ? f.lastA : f.lastB) = value;
}

//==============================================================================
void LinkModel::tickFlows (int steps) noexcept
{
    for (int i = 0; i < rowCount; ++i)
    {
        auto& f = linkFlows[(size_t) i];
        // Unlinking a row drops its particles at once rather than letting them finish.
        if (linkStates[i] == 0)
        {
            f.forward.clear();
            f.backward.clear();
            continue;
        }

        f.forward.advance (true, steps);
        f.backward.advance (false, steps);
    }
}

const LinkFlow& LinkModel::flow (LinkRow r) const noexcept
{
    return linkFlows[(size_t) index (r)];
}
