// Wendrax's editor: the links between control pairs. Twelve rows, each off, linked (a change of
// one control is repeated on its partner) or inverted (repeated the opposite way); the knob rows
// draw a line between their knobs and send particles along it with every change.
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include "shared/widgets/OnScreen.h"

#include "wendrax/editor/WendraxEditorLook.h"

#include <cmath>

namespace
{
    // Lines and particles: gold while linked, violet otherwise.
    juce::Colour flowColour (int shownState)
    {
        return shownState == 1 ? WendraxLook::gold : WendraxLook::violet;
    }

    // Where lines and particles end on a knob.
    juce::Point<float> knobCentre (const juce::Component& knob)
    {
        return FlowParticle::knobEnd (knob.getBounds().toFloat());
    }
}

//==============================================================================
std::array<WendraxAudioProcessorEditor::LinkControls, LinkModel::rowCount> WendraxAudioProcessorEditor::makeLinkControls()
{
    const auto knobs = [] (LinkRow row, KestrovanKnob& a, KestrovanKnob& b) { return LinkControls { row, &a, &b }; };
    const auto buttons = [] (LinkRow row, WXButton& a, WendraxParameters::Index parameterA,
                             WXButton& b, WendraxParameters::Index parameterB)
    {
        return LinkControls { row, nullptr, nullptr, &a, &b, parameterA, parameterB };
    };
    namespace P = WendraxParameters;

    // In the order of the rows.
    return { {
        knobs (LinkRow::gain, gainKnobL, gainKnobR),
        knobs (LinkRow::delay, delayKnobL, delayKnobR),
        knobs (LinkRow::allPassFrequency, apFreqKnobL, apFreqKnobR),
        knobs (LinkRow::allPassPhase, apPhaseKnobL, apPhaseKnobR),
        buttons (LinkRow::polarity, polarityButtonL, P::polarityL, polarityButtonR, P::polarityR),
        knobs (LinkRow::pan, panKnobL, panKnobR),
        knobs (LinkRow::midSide, midGainKnob, sideGainKnob),
        knobs (LinkRow::asymmetryRotation, asymmetryKnob, rotationKnob),
        knobs (LinkRow::allPassQ, apQKnobL, apQKnobR),
        buttons (LinkRow::allPassOrder, apOrderButtonL, P::apOrder2L, apOrderButtonR, P::apOrder2R),
        buttons (LinkRow::mutes, muteButtonL, P::muteL, muteButtonR, P::muteR),
        buttons (LinkRow::midSideMutes, muteMidButton, P::muteMid, muteSideButton, P::muteSide),
    } };
}

const char* WendraxAudioProcessorEditor::parameterIdOf (const KestrovanKnob& knob)
{
    for (const auto& k : knobSetups())
        if (k.knob == &knob)
            return WendraxParameters::rows[k.parameter].id;

    return "";
}

//==============================================================================
// Constructor steps, state loads and slot switches.

void WendraxAudioProcessorEditor::loadLinkStates()
{
    if (links.loadFrom (processor))
        repaint();
}

void WendraxAudioProcessorEditor::wireLinks()
{
    for (const auto& c : linkControls)
    {
        jassert (linkControls[(size_t) c.row].row == c.row);   // the table lies in the order of the rows

        if (c.isKnobRow())
            wireKnobRow (c);
        else
            wireButtonRow (c);
    }
}

void WendraxAudioProcessorEditor::wireKnobRow (const LinkControls& c)
{
    c.knobA->onValueChange = [this, c] { onPairedKnobChanged (c, LinkSide::a); };
    c.knobB->onValueChange = [this, c] { onPairedKnobChanged (c, LinkSide::b); };
    c.knobA->onReset = [this, c] { resetLinkedPartner (c, LinkSide::a); };
    c.knobB->onReset = [this, c] { resetLinkedPartner (c, LinkSide::b); };

    // Shift shows gold, alt violet, on every row (pan stores the negation of what it shows).
    const auto row = c.row;
    const int shiftState = LinkModel::shiftGestureState (row);
    c.knobA->onLinkToggle = [this, row, shiftState] (bool) { toggleLink (row, shiftState); };
    c.knobA->onInvertedLinkToggle = [this, row, shiftState] (bool) { toggleLink (row, -shiftState); };
    c.knobB->onLinkToggle = c.knobA->onLinkToggle;
    c.knobB->onInvertedLinkToggle = c.knobA->onInvertedLinkToggle;
}

void WendraxAudioProcessorEditor::wireButtonRow (const LinkControls& c)
{
    // The order buttons switch their order; the others are plain toggles.
    if (c.row == LinkRow::allPassOrder)
    {
        c.buttonA->onToggle = [this, c] (bool) { toggleApOrder (c, LinkSide::a); };
        c.buttonB->onToggle = [this, c] (bool) { toggleApOrder (c, LinkSide::b); };
    }
    else
    {
        c.buttonA->onToggle = [this, c] (bool on) { onPairedToggle (c, LinkSide::a, on); };
        c.buttonB->onToggle = [this, c] (bool on) { onPairedToggle (c, LinkSide::b, on); };
    }

    const auto row = c.row;
    c.buttonA->onLinkToggle = [this, row] { toggleLink (row, 1); };
    c.buttonA->onInvertedLinkToggle = [this, row] { toggleLink (row, -1); };
    c.buttonB->onLinkToggle = c.buttonA->onLinkToggle;
    c.buttonB->onInvertedLinkToggle = c.buttonA->onInvertedLinkToggle;
}

void WendraxAudioProcessorEditor::captureLinkLastValues()
{
    for (const auto& c : linkControls)
        if (c.isKnobRow())
            refreshLinkLastValues (c);
}

void WendraxAudioProcessorEditor::refreshLinkLastValues (const LinkControls& c)
{
    links.setLastValues (c.row, c.knobA->getValue(), c.knobB->getValue());
}

void WendraxAudioProcessorEditor::resyncLinkedKnobs()
{
    // After a state was installed: the knobs take the parameters' values (fresh attachments,
    // so that no update of the old ones arrives later) and every change is measured from there.
    {
        const auto guard = links.propagating();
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
    if (links.hasChangesToPush() && ! isStateBeingInstalled())
        links.pushTo (processor);
}

//==============================================================================
// Gestures and group buttons.

void WendraxAudioProcessorEditor::toggleLink (LinkRow row, int state)
{
    links.toggle (row, state);

    // The first linked change is measured from where the knobs are now.
    if (const auto& c = linkControls[(size_t) row]; c.isKnobRow())
        refreshLinkLastValues (c);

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
    const bool inState = links.toggleAllPassGroup (state);

    for (auto row : LinkModel::allPassGroup)
        if (const auto& c = linkControls[(size_t) row]; c.isKnobRow())
            refreshLinkLastValues (c);

    // The button has flipped its own state already; both are set from the result.
    apLinkButton.setToggleState (state == 1 && inState);
    apInvLinkButton.setToggleState (state == -1 && inState);
    repaint();
}

//==============================================================================
// Propagation.

void WendraxAudioProcessorEditor::onPairedKnobChanged (const LinkControls& c, LinkSide moved)
{
    // The values of a state being installed belong together: none is carried over, no particle
    // leaves; the last values are taken anew once the state is in.
    if (isStateBeingInstalled())
        return;

    const auto other = moved == LinkSide::a ? LinkSide::b : LinkSide::a;
    auto& knob = c.knob (moved);
    auto& partner = c.knob (other);
    const auto describe = [] (const KestrovanKnob& k) -> LinkModel::Knob
    {
        return { k.getValue(), k.getInterval(), { k.getMinimum(), k.getMaximum() } };
    };

    const auto partnerValue = links.knobMoved (c.row, moved, describe (knob), describe (partner));
    if (! partnerValue.has_value())
        return;

    // The partner's own change handler runs inside (through its attachment) and must do nothing.
    const auto guard = links.propagating();
    partner.setValue (*partnerValue, juce::dontSendNotification);
    if (auto* param = processor.parameters.getParameter (parameterIdOf (partner)))
        param->setValueNotifyingHost (param->convertTo0to1 ((float) *partnerValue));

    // Where the partner ended up (snapped by its parameter): its own next change starts here,
    // so the link never carries the partner's earlier moves back.
    links.partnerSettled (c.row, other, partner.getValue());
}

void WendraxAudioProcessorEditor::resetLinkedPartner (const LinkControls& c, LinkSide reset)
{
    // The knob has reset itself (and its change has reached the partner); the partner now goes
    // to its own default without sending anything back, so both end at their defaults.
    if (links.state (c.row) == 0)
        return;

    {
        const auto guard = links.propagating();
        auto& partner = c.knob (reset == LinkSide::a ? LinkSide::b : LinkSide::a);
        const auto defaultValue = partner.getDoubleClickReturnValue();
        partner.setValue (defaultValue, juce::sendNotificationSync);

        if (auto* param = processor.parameters.getParameter (parameterIdOf (partner)))
            param->setValueNotifyingHost (param->convertTo0to1 ((float) defaultValue));
    }

    refreshLinkLastValues (c);
}

void WendraxAudioProcessorEditor::onPairedToggle (const LinkControls& c, LinkSide clicked, bool on)
{
    const bool fromA = clicked == LinkSide::a;
    writeToggle (fromA ? c.parameterA : c.parameterB, on);
    mirrorLinkedToggle (links.state (c.row), on, fromA ? *c.buttonB : *c.buttonA, fromA ? c.parameterB : c.parameterA);
}

void WendraxAudioProcessorEditor::toggleApOrder (const LinkControls& c, LinkSide clicked)
{
    // The order buttons stay lit: their text and colour tell the order.
    const bool fromA = clicked == LinkSide::a;
    const auto own = fromA ? c.parameterA : c.parameterB;
    const bool secondOrder = ! paramIsOn (own);
    writeToggle (own, secondOrder);
    (fromA ? c.buttonA : c.buttonB)->setToggleState (true);
    mirrorLinkedToggle (links.state (c.row), secondOrder, fromA ? *c.buttonB : *c.buttonA,
                        fromA ? c.parameterB : c.parameterA);
}

void WendraxAudioProcessorEditor::mirrorLinkedToggle (int state, bool on, WXButton& partner, WendraxParameters::Index partnerParameter)
{
    if (state == 0)
        return;

    const bool partnerOn = state == 1 ? on : ! on;
    partner.setToggleState (partnerOn);
    writeToggle (partnerParameter, partnerOn);
}

//==============================================================================
// Particles.

void WendraxAudioProcessorEditor::tickLinkFlows (int steps)
{
    links.tickFlows (steps);
    repaintMovedParticles();
}

// Only where particles were and are now: particles in flight move every tick, and a row whose
// last particles arrived or were cleared needs their old place repainted once. Nothing while the
// editor is not on screen; back there after such a change, the whole editor once (its window
// may show any state between).
void WendraxAudioProcessorEditor::repaintMovedParticles()
{
    const auto changed = [this] (LinkRow row, juce::Rectangle<int> area)
    {
        const auto& f = links.flow (row);
        return f.forward.count > 0 || f.backward.count > 0 || area != askedParticleAreas[(size_t) row];
    };

    std::array<juce::Rectangle<int>, LinkModel::rowCount> areas;
    bool anyChanged = false;
    for (const auto& c : linkControls)
        if (c.isKnobRow())
        {
            areas[(size_t) c.row] = particleArea (c);
            anyChanged = changed (c.row, areas[(size_t) c.row]) || anyChanged;
        }

    if (! anyChanged)
        return;

    if (onScreenForChanges (*this, particlesAskedOnScreen))
        for (const auto& c : linkControls)
            if (c.isKnobRow() && changed (c.row, areas[(size_t) c.row]))
                repaintMoved (*this, askedParticleAreas[(size_t) c.row], areas[(size_t) c.row]);
}

// The box around a knob row's particles in flight, tails and heads (empty when none).
juce::Rectangle<int> WendraxAudioProcessorEditor::particleArea (const LinkControls& c) const
{
    const auto& f = links.flow (c.row);
    const auto start = knobCentre (*c.knobA), end = knobCentre (*c.knobB);
    return f.forward.area (start, end, 1).getUnion (f.backward.area (start, end, -1));
}

//==============================================================================
// Indicators.

void WendraxAudioProcessorEditor::refreshKnobLinkIndicators()
{
    for (const auto& c : linkControls)
    {
        if (! c.isKnobRow())
            continue;

        const int shown = links.shownState (c.row);
        const bool linked = shown == 1, inverted = shown == -1;

        for (auto* k : { c.knobA, c.knobB })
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
    for (const auto& c : linkControls)
    {
        if (c.isKnobRow())
            continue;

        const int state = links.state (c.row);
        const auto colour = state == 0  ? juce::Colour()
                          : state == -1 ? WendraxLook::violet
                                        : WendraxLook::gold;

        for (auto* b : { c.buttonA, c.buttonB })
            if (b->linkColour != colour)
            {
                b->linkColour = colour;
                b->repaint();
            }
    }
}

void WendraxAudioProcessorEditor::refreshGroupLinkButtons()
{
    apLinkButton.setToggleState (links.allPassGroupIs (1));
    apInvLinkButton.setToggleState (links.allPassGroupIs (-1));
}

//==============================================================================
// Painting: drawn over the kept background and beneath the knobs.

void WendraxAudioProcessorEditor::paintLinkLayer (juce::Graphics& g)
{
    for (const auto& c : linkControls)
        if (c.isKnobRow())
            drawLinkLine (g, c, links.shownState (c.row));

    paintLinkFlows (g);
}

void WendraxAudioProcessorEditor::drawLinkLine (juce::Graphics& g, const LinkControls& c, int shownState) const
{
    if (shownState == 0)
        return;

    g.setColour (flowColour (shownState).withAlpha ((juce::uint8) 0x80));
    g.drawLine ({ knobCentre (*c.knobA), knobCentre (*c.knobB) }, 1.5f);
}

void WendraxAudioProcessorEditor::paintLinkFlows (juce::Graphics& g)
{
    for (const auto& c : linkControls)
    {
        const auto& f = links.flow (c.row);
        if (! c.isKnobRow() || links.state (c.row) == 0 || (f.forward.count == 0 && f.backward.count == 0))
            continue;

        const auto colour = flowColour (links.shownState (c.row));
        const auto start = knobCentre (*c.knobA), end = knobCentre (*c.knobB);

        for (int p = 0; p < f.forward.count; ++p)
            FlowParticle::draw (g, colour, start, end, f.forward.positions[p], 1);
        for (int p = 0; p < f.backward.count; ++p)
            FlowParticle::draw (g, colour, start, end, f.backward.positions[p], -1);
    }
}
