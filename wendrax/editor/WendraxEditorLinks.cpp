// Wendrax's editor: the links between control pairs. Twelve rows, each off, linked (a change of
// one control is repeated on its partner) or inverted (repeated the opposite way); the knob rows
// draw a line between their knobs and send particles along it with every change.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/widgets/OnScreen.h"

#include "wendrax/editor/WendraxEditorLook.h"

#include <cmath>

namespace
{
    using Processor = WendraxAudioProcessor;

    // Where the processor keeps each row's state, in the order it saves them.
    struct RowSetting
    {
        int row;
        std::atomic<int> Processor::* setting;
    };

    constexpr RowSetting rowSettings[] = {
        { 0, &Processor::linkGain },    { 1, &Processor::linkDelay },   { 2, &Processor::linkFreq },
        { 3, &Processor::linkPhase },   { 5, &Processor::linkPan },     { 6, &Processor::linkMidSide },
        { 7, &Processor::linkAsymRot }, { 8, &Processor::linkQ },       { 9, &Processor::linkOrd },
        { 4, &Processor::linkPol },     { 10, &Processor::linkMuteL },  { 11, &Processor::linkMuteSid },
    };

    // The pan knobs run over mirrored ranges: the row shows the negation of its stored state.
    constexpr int panRow = 5;

    // The all-pass rows that the two group buttons link together: frequency, phase, Q, order.
    constexpr int apGroupRows[] = { 2, 3, 8, 9 };

    // The knob rows' flows in the order of the rows (gain, delay, frequency, phase, pan, mid and
    // side, asymmetry and rotation, Q): the order of the lines and the knob indicators.
    constexpr int flowsInRowOrder[] = { 0, 1, 2, 3, 5, 6, 7, 4 };

    // A change smaller than this is a float round trip through a parameter, not a move.
    constexpr double smallestLinkedChange = 1e-9;

    // The change a partner takes: the source's own (plain), or scaled from the source's range to
    // the partner's (pan).
    double plainChange (double change, const juce::Slider&, const juce::Slider&)
    {
        return change;
    }

    double panChange (double change, const juce::Slider& source, const juce::Slider& partner)
    {
        const auto sourceRange = source.getMaximum() - source.getMinimum();
        if (sourceRange <= 0.0)
            return 0.0;

        return change / sourceRange * (partner.getMaximum() - partner.getMinimum());
    }

    // Lines and particles: gold while linked, violet otherwise.
    juce::Colour flowColour (int shownState)
    {
        return shownState == 1 ? WendraxLook::gold : WendraxLook::violet;
    }

    // Where lines and particles end on a knob: centred, at the height of its body.
    juce::Point<float> knobCentre (const juce::Component& knob)
    {
        const auto b = knob.getBounds().toFloat();
        return { b.getX() + 0.5f * b.getWidth(), b.getY() + 0.35f * b.getHeight() };
    }

    // One particle at t (0 at start, 1 at end) travelling in `direction` (+1 or -1): a faint
    // tail behind a bright head with a white core.
    void drawFlowParticle (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end, juce::Colour colour,
                           float t, int direction)
    {
        const auto tailT = direction > 0 ? juce::jmax (0.0f, t - FlowStream::tailLength)
                                         : juce::jmin (1.0f, t + FlowStream::tailLength);
        const auto head = start + (end - start) * t;

        juce::Path tail;
        tail.startNewSubPath (start + (end - start) * tailT);
        tail.lineTo (head);
        g.setColour (colour.withAlpha ((juce::uint8) 0x4c));
        g.strokePath (tail, juce::PathStrokeType (0.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (colour.withAlpha ((juce::uint8) 0xe6));
        g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (head));
        g.setColour (WendraxLook::particleCore);
        g.fillEllipse (juce::Rectangle<float> (0.9f, 0.9f).withCentre (head));
    }
}

//==============================================================================
std::array<WendraxAudioProcessorEditor::KnobLinkRow, 8> WendraxAudioProcessorEditor::knobLinkRows()
{
    return { {
        { 0, &gainKnobL,     &gainKnobR,     0 },
        { 1, &delayKnobL,    &delayKnobR,    2 },
        { 2, &apFreqKnobL,   &apFreqKnobR,   4 },
        { 3, &apPhaseKnobL,  &apPhaseKnobR,  6 },
        { 8, &apQKnobL,      &apQKnobR,      14 },
        { 5, &panKnobL,      &panKnobR,      8 },
        { 6, &midGainKnob,   &sideGainKnob,  10 },
        { 7, &asymmetryKnob, &rotationKnob,  12 },
    } };
}

std::array<WendraxAudioProcessorEditor::ButtonLinkRow, 4> WendraxAudioProcessorEditor::buttonLinkRows()
{
    return { {
        { 4, &polarityButtonL, &polarityButtonR },
        { 10, &muteButtonL, &muteButtonR },
        { 11, &muteMidButton, &muteSideButton },
        { 9, &apOrderButtonL, &apOrderButtonR },
    } };
}

int WendraxAudioProcessorEditor::flowOfRow (int row)
{
    const auto rows = knobLinkRows();
    for (size_t f = 0; f < rows.size(); ++f)
        if (rows[f].row == row)
            return (int) f;

    return -1;
}

const char* WendraxAudioProcessorEditor::parameterIdOf (const KestrovanKnob& knob)
{
    for (const auto& k : knobSetups())
        if (k.knob == &knob)
            return WendraxParameters::rows[k.parameter].id;

    return "";
}

int WendraxAudioProcessorEditor::shownLinkState (int row) const noexcept
{
    return row == panRow ? -linkStates[row] : linkStates[row];
}

//==============================================================================
// Constructor steps, state loads and slot switches.

void WendraxAudioProcessorEditor::loadLinkStates()
{
    bool changed = false;
    for (const auto& s : rowSettings)
    {
        const int state = (processor.*s.setting).load();
        changed = changed || state != linkStates[s.row];
        linkStates[s.row] = state;
    }

    // The processor's states are newer than anything not yet handed over.
    unpushedLinkRows = 0;

    if (changed)
        repaint();
}

void WendraxAudioProcessorEditor::wireLinks()
{
    const auto rows = knobLinkRows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int f = (int) i, row = rows[i].row;
        rows[i].a->onValueChange = [this, f] { onPairedKnobChanged (f, true); };
        rows[i].b->onValueChange = [this, f] { onPairedKnobChanged (f, false); };
        rows[i].a->onReset = [this, f] { resetLinkedPartner (f, true); };
        rows[i].b->onReset = [this, f] { resetLinkedPartner (f, false); };

        // Pan is wired the other way about: with its state shown negated, shift still shows gold.
        const int shiftState = row == panRow ? -1 : 1;
        rows[i].a->onLinkToggle = [this, row, shiftState] (bool) { toggleLink (row, shiftState); };
        rows[i].a->onInvertedLinkToggle = [this, row, shiftState] (bool) { toggleLink (row, -shiftState); };
        rows[i].b->onLinkToggle = rows[i].a->onLinkToggle;
        rows[i].b->onInvertedLinkToggle = rows[i].a->onInvertedLinkToggle;
    }

    for (const auto& r : buttonLinkRows())
    {
        const int row = r.row;
        r.a->onLinkToggle = [this, row] { toggleLink (row, 1); };
        r.a->onInvertedLinkToggle = [this, row] { toggleLink (row, -1); };
        r.b->onLinkToggle = r.a->onLinkToggle;
        r.b->onInvertedLinkToggle = r.a->onInvertedLinkToggle;
    }
}

void WendraxAudioProcessorEditor::initLinkFlows()
{
    const auto rows = knobLinkRows();
    for (size_t f = 0; f < rows.size(); ++f)
    {
        auto& flow = linkFlows[f];
        flow.knobA = flow.sliderA = rows[f].a;
        flow.knobB = flow.sliderB = rows[f].b;
        flow.state = &linkStates[rows[f].row];
        flow.lastA = rows[f].a->getValue();
        flow.lastB = rows[f].b->getValue();
    }
}

void WendraxAudioProcessorEditor::captureLinkLastValues()
{
    for (int f = 0; f < (int) linkFlows.size(); ++f)
        refreshLinkLastValues (f);
}

void WendraxAudioProcessorEditor::refreshLinkLastValues (int flow)
{
    const auto r = knobLinkRows()[(size_t) flow];
    auto& f = linkFlows[(size_t) flow];
    f.lastA = linkLastValues[r.lastIndex] = r.a->getValue();
    f.lastB = linkLastValues[r.lastIndex + 1] = r.b->getValue();
}

void WendraxAudioProcessorEditor::resyncLinkedKnobs()
{
    // After a state was installed: the knobs take the parameters' values (fresh attachments,
    // so that no update of the old ones arrives later) and every change is measured from there.
    {
        const juce::ScopedValueSetter<bool> guard (linkGuard, true);
        rebuildAttachments();
    }
    captureLinkLastValues();
}

bool WendraxAudioProcessorEditor::isStateBeingInstalled() const
{
    // A load the editor has not followed yet is still arriving through the attachments.
    return processor.isInstallingState() || processor.getStateGeneration() != followedStateGeneration;
}

void WendraxAudioProcessorEditor::pushLinksToProcessor()
{
    // Only the editor's own changes: anything else there came from a loaded state.
    if (unpushedLinkRows == 0 || isStateBeingInstalled())
        return;

    for (const auto& s : rowSettings)
        if ((unpushedLinkRows & (1u << s.row)) != 0)
            (processor.*s.setting).store (linkStates[s.row]);

    unpushedLinkRows = 0;
}

//==============================================================================
// Gestures and group buttons.

void WendraxAudioProcessorEditor::toggleLink (int row, int state)
{
    linkStates[row] = linkStates[row] != state ? state : 0;
    unpushedLinkRows |= 1u << row;

    // The first linked change is measured from where the knobs are now.
    if (const int f = flowOfRow (row); f >= 0)
        refreshLinkLastValues (f);

    repaint();
}

void WendraxAudioProcessorEditor::toggleApGroupLink()
{
    applyApGroupLink (1);
}

void WendraxAudioProcessorEditor::toggleApGroupInvertedLink()
{
    applyApGroupLink (-1);
}

void WendraxAudioProcessorEditor::applyApGroupLink (int state)
{
    bool all = true;
    for (int row : apGroupRows)
        all = all && linkStates[row] == state;

    for (int row : apGroupRows)
    {
        linkStates[row] = all ? 0 : state;
        unpushedLinkRows |= 1u << row;

        if (const int f = flowOfRow (row); f >= 0)
            refreshLinkLastValues (f);
    }

    // The button has flipped its own state already; both are set from the result.
    apLinkButton.setToggleState (state == 1 && ! all);
    apInvLinkButton.setToggleState (state == -1 && ! all);
    repaint();
}

//==============================================================================
// Propagation.

void WendraxAudioProcessorEditor::onPairedKnobChanged (int flow, bool fromA)
{
    // The values of a state being installed belong together: none is carried over, no particle
    // leaves; the last values are taken anew once the state is in.
    if (isStateBeingInstalled())
        return;

    queueFlowFrom (flow, fromA);
    propagateLinkedChange (flow, fromA);
}

void WendraxAudioProcessorEditor::queueFlowFrom (int flow, bool fromA)
{
    const auto r = knobLinkRows()[(size_t) flow];
    if (linkStates[r.row] == 0 || linkGuard)
        return;

    auto& f = linkFlows[(size_t) flow];
    const auto& knob = fromA ? *r.a : *r.b;
    auto& last = fromA ? f.lastA : f.lastB;
    const double value = knob.getValue();

    if (const int n = FlowStream::particlesFor (value - last, knob.getInterval()); n > 0)
        (fromA ? f.forward : f.backward).queue (n);

    last = value;
}

void WendraxAudioProcessorEditor::propagateLinkedChange (int flow, bool fromA)
{
    const auto r = knobLinkRows()[(size_t) flow];
    const int state = linkStates[r.row];
    if (state == 0 || linkGuard)
        return;

    // The partner's own change handler runs inside (through its attachment) and must do nothing.
    const juce::ScopedValueSetter<bool> guard (linkGuard, true);

    auto& f = linkFlows[(size_t) flow];
    auto& source = fromA ? *r.a : *r.b;
    auto& partner = fromA ? *r.b : *r.a;
    auto& sourceLast = linkLastValues[r.lastIndex + (fromA ? 0 : 1)];
    auto& partnerLast = linkLastValues[r.lastIndex + (fromA ? 1 : 0)];
    auto& partnerFlowLast = fromA ? f.lastB : f.lastA;

    const double value = source.getValue();
    const double change = (r.row == panRow ? panChange : plainChange) (value - sourceLast, source, partner);
    sourceLast = value;

    if (std::abs (change) < smallestLinkedChange)
        return;

    auto p = partner.getValue() + (state == 1 ? change : -change);
    p = p < partner.getMinimum() ? partner.getMinimum() : juce::jmin (p, partner.getMaximum());

    partner.setValue (p, juce::dontSendNotification);
    if (auto* param = processor.parameters.getParameter (parameterIdOf (partner)))
        param->setValueNotifyingHost (param->convertTo0to1 ((float) p));

    // Where the partner ended up (snapped by its parameter): its own next change starts here,
    // so the link never carries the partner's earlier moves back.
    partnerLast = partnerFlowLast = partner.getValue();
}

void WendraxAudioProcessorEditor::resetLinkedPartner (int flow, bool fromA)
{
    // The knob has reset itself (and its change has reached the partner); the partner now goes
    // to its own default without sending anything back, so both end at their defaults.
    const auto r = knobLinkRows()[(size_t) flow];
    if (linkStates[r.row] == 0)
        return;

    {
        const juce::ScopedValueSetter<bool> guard (linkGuard, true);
        auto& partner = fromA ? *r.b : *r.a;
        const auto defaultValue = partner.getDoubleClickReturnValue();
        partner.setValue (defaultValue, juce::sendNotificationSync);

        if (auto* param = processor.parameters.getParameter (parameterIdOf (partner)))
            param->setValueNotifyingHost (param->convertTo0to1 ((float) defaultValue));
    }

    refreshLinkLastValues (flow);
}

void WendraxAudioProcessorEditor::mirrorLinkedToggle (int state, bool on, WXButton& partner, const char* partnerId)
{
    if (state == 0)
        return;

    const bool partnerOn = state == 1 ? on : ! on;
    partner.setToggleState (partnerOn);
    writeToggle (partnerId, partnerOn);
}

//==============================================================================
// Particles.

void WendraxAudioProcessorEditor::tickLinkFlows()
{
    for (auto& f : linkFlows)
    {
        if (*f.state == 0)
        {
            f.forward.clear();
            f.backward.clear();
            continue;
        }

        f.forward.advance (true);
        f.backward.advance (false);
    }

    repaintMovedParticles();
}

// Only where particles were and are now: particles in flight move every tick, and a row whose
// last particles arrived or were cleared needs their old place repainted once. Nothing while the
// editor is not on screen; back there after such a change, the whole editor once (its window
// may show any state between).
void WendraxAudioProcessorEditor::repaintMovedParticles()
{
    const auto changed = [] (const LinkFlow& f, juce::Rectangle<int> area)
    {
        return f.forward.count > 0 || f.backward.count > 0 || area != f.askedArea;
    };

    std::array<juce::Rectangle<int>, 8> areas;
    bool anyChanged = false;
    for (size_t i = 0; i < linkFlows.size(); ++i)
    {
        areas[i] = particleArea (linkFlows[i]);
        anyChanged = changed (linkFlows[i], areas[i]) || anyChanged;
    }

    if (! anyChanged)
        return;

    const bool onScreen = isOnScreen (*this);
    if (onScreen && ! particlesAskedOnScreen)
        repaint();

    if (onScreen)
        for (size_t i = 0; i < linkFlows.size(); ++i)
            if (auto& f = linkFlows[i]; changed (f, areas[i]))
            {
                repaint (f.askedArea);
                repaint (areas[i]);
                f.askedArea = areas[i];
            }

    particlesAskedOnScreen = onScreen;
}

// The box around a row's particles in flight, tails and heads (empty when none).
juce::Rectangle<int> WendraxAudioProcessorEditor::particleArea (const LinkFlow& f) const
{
    float from = 2.0f, to = -1.0f;
    for (const auto* s : { &f.forward, &f.backward })
        for (int p = 0; p < s->count; ++p)
        {
            from = juce::jmin (from, s->positions[p] - FlowStream::tailLength);
            to = juce::jmax (to, s->positions[p] + FlowStream::tailLength);
        }

    if (to < from)
        return {};

    const auto start = knobCentre (*f.knobA), end = knobCentre (*f.knobB);
    const auto a = start + (end - start) * juce::jlimit (0.0f, 1.0f, from);
    const auto b = start + (end - start) * juce::jlimit (0.0f, 1.0f, to);
    // The head's dot is 2 px wide, the tail 0.6 px: 2 px around the path hold both.
    return juce::Rectangle<float> (a, b).expanded (2.0f).getSmallestIntegerContainer();
}

//==============================================================================
// Indicators.

void WendraxAudioProcessorEditor::refreshKnobLinkIndicators()
{
    const auto rows = knobLinkRows();
    for (int f : flowsInRowOrder)
    {
        const int shown = shownLinkState (rows[(size_t) f].row);
        const bool linked = shown == 1, inverted = shown == -1;

        for (auto* k : { rows[(size_t) f].a, rows[(size_t) f].b })
            if (k->linked != linked || k->invertedLinked != inverted)
            {
                k->linked = linked;
                k->invertedLinked = inverted;
                k->repaint();
            }
    }
}

void WendraxAudioProcessorEditor::refreshButtonLinkColours()
{
    for (const auto& r : buttonLinkRows())
    {
        const int state = linkStates[r.row];
        const auto colour = state == 0  ? juce::Colour()
                          : state == -1 ? WendraxLook::violet
                                        : WendraxLook::gold;

        for (auto* b : { r.a, r.b })
            if (b->linkColour != colour)
            {
                b->linkColour = colour;
                b->repaint();
            }
    }
}

void WendraxAudioProcessorEditor::refreshGroupLinkButtons()
{
    const auto all = [this] (int state)
    {
        for (int row : apGroupRows)
            if (linkStates[row] != state)
                return false;
        return true;
    };

    apLinkButton.setToggleState (all (1));
    apInvLinkButton.setToggleState (all (-1));
}

//==============================================================================
// Painting: drawn over the kept background and beneath the knobs.

void WendraxAudioProcessorEditor::paintLinkLayer (juce::Graphics& g)
{
    const auto rows = knobLinkRows();
    for (int f : flowsInRowOrder)
        drawLinkLine (g, linkFlows[(size_t) f], shownLinkState (rows[(size_t) f].row));

    paintLinkFlows (g);
}

void WendraxAudioProcessorEditor::drawLinkLine (juce::Graphics& g, const LinkFlow& flow, int shownState) const
{
    if (shownState == 0)
        return;

    g.setColour (flowColour (shownState).withAlpha ((juce::uint8) 0x80));
    g.drawLine ({ knobCentre (*flow.knobA), knobCentre (*flow.knobB) }, 1.5f);
}

void WendraxAudioProcessorEditor::paintLinkFlows (juce::Graphics& g)
{
    const auto rows = knobLinkRows();
    for (size_t i = 0; i < linkFlows.size(); ++i)
    {
        const auto& f = linkFlows[i];
        if (*f.state == 0 || (f.forward.count == 0 && f.backward.count == 0))
            continue;

        const auto colour = flowColour (shownLinkState (rows[i].row));
        const auto start = knobCentre (*f.knobA), end = knobCentre (*f.knobB);

        for (int p = 0; p < f.forward.count; ++p)
            drawFlowParticle (g, start, end, colour, f.forward.positions[p], 1);
        for (int p = 0; p < f.backward.count; ++p)
            drawFlowParticle (g, start, end, colour, f.backward.positions[p], -1);
    }
}
