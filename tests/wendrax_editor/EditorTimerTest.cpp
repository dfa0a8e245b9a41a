// The editor's timer (indicators from the parameters, the bypass overlay), the slot buttons and
// how an open editor follows a state the host loads.
#include "EditorTestSupport.h"

using namespace edtest;

namespace
{
    const juce::Colour grey (0xff666666);

    struct AllpassCase
    {
        const char* name;
        float phase, order;
        const char* text;
        juce::Colour colour;
        bool qEnabled;
        float qAlpha, freqAlpha;
    };
}

TEST (EditorTimer, AllpassIndicatorsFollowPhaseAndOrder)
{
    // Read from the rows: a phase of 0.1 still counts as off (grey, Q disabled, Q and frequency at
    // 0.3 alpha), while 0.2 counts as on. The frequency knob is at full alpha whenever the phase
    // is on. The Q knob is enabled only when the phase is on and the order is second. With the
    // phase on, first order gives gold and second order gives violet.
    const AllpassCase cases[] = {
        { "off, first order",         0.0f,  0.0f, "1st", grey,   false, 0.3f, 0.3f },
        { "off, second order",        0.0f,  1.0f, "2nd", grey,   false, 0.3f, 0.3f },
        { "at 0.1, second order",     0.1f,  1.0f, "2nd", grey,   false, 0.3f, 0.3f },
        { "90, first order",          90.0f, 0.0f, "1st", gold,   false, 0.3f, 1.0f },
        { "90, second order",         90.0f, 1.0f, "2nd", violet, true,  1.0f, 1.0f },
        { "0.2, second order",        0.2f,  1.0f, "2nd", violet, true,  1.0f, 1.0f },
    };

    EditorRig rig;
    rig.open();

    for (const auto& c : cases)
        for (const char* side : { "L", "R" })
        {
            SCOPED_TRACE (juce::String (c.name) + " " + side);
            // The other side is always set to phase 90 and second order, which enables its Q knob.
            // The final check can then see whether a setting on one side has leaked into the
            // other.
            const juce::String s (side), other (juce::String (side) == "L" ? "R" : "L");
            rig.setParam (("apPhase" + s).toRawUTF8(), c.phase);
            rig.setParam (("apOrder2" + s).toRawUTF8(), c.order);
            rig.setParam (("apPhase" + other).toRawUTF8(), 90.0f);
            rig.setParam (("apOrder2" + other).toRawUTF8(), 1.0f);
            // The indicators are checked only after a tick, so each row's expectations describe
            // what one timer pass derives from the four parameters.
            rig.tick();

            auto& order = rig.find<WXButton> ("apOrderButton" + s);
            auto& q = rig.find<KestrovanKnob> ("apQKnob" + s);
            EXPECT_EQ (order.getText(), c.text);
            EXPECT_EQ (order.onColour, c.colour);
            // The order button stays toggled on in every row; only its text and on-colour vary.
            EXPECT_TRUE (order.getToggleState());
            EXPECT_EQ (q.isEnabled(), c.qEnabled);
            EXPECT_NEAR (q.getAlpha(), c.qAlpha, 0.005f);
            // The arc highlight depends on the order alone. For example, "off, second order"
            // expects it lit even though the Q knob is disabled there.
            EXPECT_EQ (q.arcHighlight, c.order > 0.5f);
            EXPECT_NEAR (rig.find ("apFreqKnob" + s).getAlpha(), c.freqAlpha, 0.005f);

            // The other side keeps its own state.
            EXPECT_TRUE (rig.find ("apQKnob" + other).isEnabled());
        }
}

TEST (EditorTimer, BassMonoFrequencyFadesWhileTheIntensityIsOff)
{
    EditorRig rig;
    rig.open();
    auto& freq = rig.find ("monoFreqKnob");

    // Alternating off and on values checks that the fade works in both directions. The value 100
    // shows that any value above the threshold gives full alpha, not just 1.
    const struct { float intensity; float alpha; } cases[] = { { 0.0f, 0.3f }, { 1.0f, 1.0f }, { 0.0f, 0.3f }, { 100.0f, 1.0f } };
    for (const auto& c : cases)
    {
        rig.setParam ("monoMakerInt", c.intensity);
        rig.tick();
        EXPECT_NEAR (freq.getAlpha(), c.alpha, 0.005f) << c.intensity;
    }

    // 0.5 is not above the threshold (the parameter steps by 1, so only its raw value can hold it).
    rig.processor->parameters.getRawParameterValue ("monoMakerInt")->store (0.5f);
    rig.tick();
    EXPECT_NEAR (freq.getAlpha(), 0.3f, 0.005f);
}

TEST (EditorTimer, ToggleButtonsFollowTheirParameters)
{
    EditorRig rig;
    rig.open();
    // Each pair holds a button id and its parameter id. Each parameter is set to 1 and then 0 with
    // a tick after each, so the button has to follow both edges.
    const char* pairs[][2] = { { "polarityButtonL", "polarityL" }, { "polarityButtonR", "polarityR" },
                               { "muteButtonL", "muteL" }, { "muteButtonR", "muteR" }, { "muteMidButton", "muteMid" },
                               { "muteSideButton", "muteSide" }, { "monoButton", "mono" }, { "bypassButton", "bypass" } };

    for (const auto& p : pairs)
    {
        rig.setParam (p[1], 1.0f);
        rig.tick();
        EXPECT_TRUE (rig.find<WXButton> (p[0]).getToggleState()) << p[0];
        rig.setParam (p[1], 0.0f);
        rig.tick();
        EXPECT_FALSE (rig.find<WXButton> (p[0]).getToggleState()) << p[0];
    }

    // "Graphic" follows no parameter.
    auto& graphic = rig.find<WXButton> ("graphicButton");
    graphic.setToggleState (true);
    // A tick must leave the hand-set toggle state alone, because no parameter drives this button.
    rig.tick();
    EXPECT_TRUE (graphic.getToggleState());
}

TEST (EditorTimer, DisabledQKnobIgnoresTheUsersGesturesButFollowsItsParameter)
{
    EditorRig rig;
    rig.open();
    // The first tick applies the default phase of 0. The rest of the test depends on the knob
    // being disabled, so the assertion stops the test if it is not.
    rig.tick();   // phase 0: both Q knobs disabled
    auto& q = rig.find<KestrovanKnob> ("apQKnobL");
    ASSERT_FALSE (q.isEnabled());

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // A double-click on an enabled knob could open a value editor as a child. Every child is
    // checked to make sure none is a TextEditor.
    q.mouseDoubleClick (mouseEvent (q, centreOf (q), left, 2));
    for (auto* child : q.getChildren())
        EXPECT_EQ (dynamic_cast<juce::TextEditor*> (child), nullptr) << "a value editor opened";
    q.mouseDown (mouseEvent (q, centreOf (q), left));
    // A drag of 200 px upward would move an enabled knob. Here the raw parameter stays at the 1.0
    // it started with.
    q.mouseDrag (mouseEvent (q, centreOf (q).translated (0, -200), left));
    q.mouseUp (mouseEvent (q, centreOf (q).translated (0, -200), {}));
    EXPECT_FLOAT_EQ (rig.raw ("apQL"), 1.0f);

    // There is no tick between the set and the check, so the disabled knob must take the
    // parameter's value directly rather than through the timer.
    rig.setParam ("apQL", 4.0f);
    EXPECT_NEAR (q.getValue(), 4.0, 1e-6);
}

//==============================================================================
TEST (EditorBypass, OverlayFollowsTheParameterAndLetsClicksThrough)
{
    EditorRig rig;
    rig.open();
    auto& overlay = rig.find<Editor::BypassOverlay> ("bypassOverlay");
    rig.tick();
    EXPECT_FALSE (overlay.active);
    // This is the unbypassed reference image that the later pixel checks compare against.
    const auto clear = rig.paint();

    // The host switches bypass on: lit button and overlay within one tick.
    rig.setParam ("bypass", 1.0f);
    rig.tick();
    EXPECT_TRUE (overlay.active);
    EXPECT_TRUE (rig.find<WXButton> ("bypassButton").getToggleState());

    // The whole control area is tinted 88333333, the header and footer are not.
    const auto tinted = rig.paint();
    // Each sampled point must equal the clear pixel with 0x88333333 composited over it, within a
    // tolerance of 1.
    for (const auto& p : { juce::Point<int> (2, 700), juce::Point<int> (190, 40), juce::Point<int> (377, 886) })
        EXPECT_TRUE (near (tinted.getPixelAt (p.x, p.y), clear.getPixelAt (p.x, p.y).overlaidWith (juce::Colour (0x88333333)), 1))
            << p.toString();
    // Row 29 at the top and rows 890 and 900 at the bottom stay untouched. Row 886 is tinted, so
    // the footer begins between 886 and 890.
    for (const auto& p : { juce::Point<int> (300, 29), juce::Point<int> (300, 890), juce::Point<int> (300, 900) })
        EXPECT_EQ (tinted.getPixelAt (p.x, p.y), clear.getPixelAt (p.x, p.y)) << p.toString();

    // Clicks reach the controls beneath: the overlay is never the component under the mouse.
    for (const char* id : { "gainKnobL", "monoButton", "meterR", "trimOutKnob" })
    {
        auto& c = rig.find (id);
        // At each control's centre, hit testing must return the control itself and never the
        // overlay above it.
        EXPECT_EQ (rig.editor->getComponentAt (c.getBounds().getCentre()), &c) << id;
    }
    auto& mono = rig.find<WXButton> ("monoButton");
    // The click goes to whatever component hit testing finds, not to the mono button directly.
    // Reaching the mono parameter therefore proves the click passed through the overlay.
    click (*dynamic_cast<WXButton*> (rig.editor->getComponentAt (mono.getBounds().getCentre())));
    EXPECT_EQ (rig.raw ("mono"), 1.0f);

    rig.setParam ("bypass", 0.0f);
    rig.tick();
    EXPECT_FALSE (overlay.active);
    // Once bypass is off, a pixel that was tinted matches the reference image again.
    EXPECT_EQ (rig.paint().getPixelAt (2, 700), clear.getPixelAt (2, 700));
}

//==============================================================================
namespace
{
    const juce::Colour activeSlotColour (0xffdaa520), inactiveSlotColour (0xff2a2a2a);

    // The value of active is the index of the active slot, with 0, 1 and 2 standing for A, B and
    // C. The helper checks the background and text colours of all three buttons. It also checks
    // that "Copy A" is visible only while slot A is not active.
    void expectSlotButtons (EditorRig& rig, int active)
    {
        const char* ids[] = { "slotButtonA", "slotButtonB", "slotButtonC" };
        for (int i = 0; i < 3; ++i)
        {
            auto& b = rig.find<juce::TextButton> (ids[i]);
            EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), i == active ? activeSlotColour : inactiveSlotColour) << ids[i];
            EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId),
                       i == active ? juce::Colour (0xff000000) : juce::Colour (0xffbbbbbb)) << ids[i];
        }
        EXPECT_EQ (rig.find ("copyToAButton").isVisible(), active != 0);
    }
}

TEST (EditorSlots, SwitchingCopyingAndTheActiveSlotAcrossEditors)
{
    EditorRig rig;
    rig.open();
    expectSlotButtons (rig, 0);
    rig.setParam ("gainL", 5.0f);

    // Switching to slot B installs B's stored state, where gainL is 0. The 5 set while slot A was
    // active is therefore not carried over, and the knob shows 0 as well.
    press (rig.find<juce::TextButton> ("slotButtonB"));
    expectSlotButtons (rig, 1);
    EXPECT_EQ (rig.processor->getActiveSlot(), 1);
    EXPECT_FLOAT_EQ (rig.raw ("gainL"), 0.0f);
    EXPECT_DOUBLE_EQ (rig.find<KestrovanKnob> ("gainKnobL").getValue(), 0.0);

    // "Copy A" from B: slot A takes the live state, the active slot stays B.
    rig.setParam ("width", 250.0f);
    press (rig.find<juce::TextButton> ("copyToAButton"));
    expectSlotButtons (rig, 1);
    // A slot copy is a ValueTree whose children carry "id" and "value" properties.
    EXPECT_FLOAT_EQ ((float) rig.processor->getSlotCopy (0).getChildWithProperty ("id", "width").getProperty ("value"), 250.0f);

    press (rig.find<juce::TextButton> ("slotButtonA"));
    expectSlotButtons (rig, 0);
    EXPECT_FLOAT_EQ (rig.raw ("width"), 250.0f);
    EXPECT_FLOAT_EQ (rig.raw ("gainL"), 0.0f);

    // The active slot again: stored and installed again, nothing changes.
    rig.setParam ("rotation", 12.0f);
    // Pressing slot A while A is already active stores the live state and then reinstalls it, so
    // the rotation of 12 survives.
    press (rig.find<juce::TextButton> ("slotButtonA"));
    EXPECT_FLOAT_EQ (rig.raw ("rotation"), 12.0f);

    // Closing with slot C active and changed values: the next editor finds both.
    press (rig.find<juce::TextButton> ("slotButtonC"));
    rig.setParam ("trimOut", -7.0f);
    // Closing the editor stores the live state into the active slot C, so -7 is found there
    // afterwards.
    rig.close();
    const auto storedTrim = [&] { return (float) rig.processor->getSlotCopy (2).getChildWithProperty ("id", "trimOut").getProperty ("value"); };
    EXPECT_FLOAT_EQ (storedTrim(), -7.0f);

    // Stored as it was at closing: a later change of the live state (automation) is not in it.
    rig.setParam ("trimOut", -3.0f);
    EXPECT_FLOAT_EQ (storedTrim(), -7.0f);
    // Setting the value back to -7 makes the live state match slot C again before the editor is
    // reopened.
    rig.setParam ("trimOut", -7.0f);

    rig.open();
    expectSlotButtons (rig, 2);
    EXPECT_DOUBLE_EQ (rig.find<KestrovanKnob> ("trimOutKnob").getValue(), -7.0);
    press (rig.find<juce::TextButton> ("slotButtonA"));
    // Slot A still holds its trimOut of 0. Switching back to C restores the -7 stored at closing.
    EXPECT_FLOAT_EQ (rig.raw ("trimOut"), 0.0f);
    press (rig.find<juce::TextButton> ("slotButtonC"));
    EXPECT_FLOAT_EQ (rig.raw ("trimOut"), -7.0f);
}

//==============================================================================
TEST (EditorFollowsLoadedState, WithinOneTickAndWithoutWritingItsOwnCopyBack)
{
    // A state saved elsewhere: slot C active, meter hold, Spanish, tooltips on.
    juce::MemoryBlock loaded;
    {
        // This rig is never opened. Only its processor is configured and saved, so the bytes carry
        // slot C, meter hold, Spanish and tooltips.
        EditorRig source;
        source.processor->switchToSlot (2);
        source.processor->meterHold = true;
        source.processor->languageSpanish = true;
        source.processor->tooltipsEnabled = true;
        loaded = source.saveState();
    }

    EditorRig rig;
    rig.open();
    // The editor has already synced the defaults once before the load. The loaded state therefore
    // has to be picked up by a later tick.
    rig.tick();
    rig.loadState (loaded);
    rig.tick();

    expectSlotButtons (rig, 2);
    EXPECT_TRUE (rig.find<KestrovanMeter> ("meterL").isHoldMode());
    EXPECT_TRUE (rig.find<KestrovanMeter> ("meterR").isHoldMode());
    EXPECT_EQ (rig.find<KestrovanKnob> ("widthKnob").getTitle(), "Ancho");
    EXPECT_EQ (rig.find<WXButton> ("graphicButton").getText(), "Grafico");
    // With tooltips on, the editor holds exactly one tooltip window.
    EXPECT_EQ (tooltipWindowsOf (*rig.editor).size(), 1u);

    // After three more ticks the processor still holds the loaded values. This shows the editor
    // never wrote its earlier copy of these settings back over them.
    rig.tick (3);
    EXPECT_EQ (rig.processor->getActiveSlot(), 2);
    EXPECT_TRUE (rig.processor->meterHold.load());
    EXPECT_TRUE (rig.processor->languageSpanish.load());
    EXPECT_TRUE (rig.processor->tooltipsEnabled.load());

    // And back: an English state without tooltips or hold, slot A active.
    rig.loadState (EditorRig().saveState());
    rig.tick();
    expectSlotButtons (rig, 0);
    EXPECT_FALSE (rig.find<KestrovanMeter> ("meterR").isHoldMode());
    EXPECT_EQ (rig.find<KestrovanKnob> ("widthKnob").getTitle(), "Width");
    EXPECT_TRUE (tooltipWindowsOf (*rig.editor).empty());
}
