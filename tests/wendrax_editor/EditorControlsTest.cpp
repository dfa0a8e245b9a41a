// The editor's controls: value texts, knob options and mid-points, toggle writes and the meters.
#include "common/KitTestAccess.h"
#include "common/NumberTexts.h"
#include "EditorTestSupport.h"

using namespace edtest;

namespace
{
    // fromUTF8 reads the escaped bytes as UTF-8, whereas juce::String's plain const char*
    // constructor expects ASCII; every check below that expects the floor text of a gain compares
    // against this one value.
    const juce::String minusInfinity = juce::String::fromUTF8 ("-\xe2\x88\x9e");
}

TEST (EditorTexts, GainAndFrequencyTextFunctions)
{
    // A null text stands for minusInfinity: both -100 and -99.9 show it, while -99.8 already shows
    // as a number, so the floor text covers values down from somewhere between -99.9 and -99.8;
    // 6.25 shows with one decimal as "6.2".
    const struct { double value; const char* text; } gains[] = {
        { -100.0, nullptr }, { -99.9, nullptr }, { -99.8, "-99.8" }, { 0.0, "0.0" }, { 6.25, "6.2" }, { 48.0, "48.0" },
    };
    for (const auto& g : gains)
        EXPECT_EQ (Editor::gainToText (g.value), g.text != nullptr ? juce::String (g.text) : minusInfinity) << g.value;

    // Each infinity spelling, in either letter case and with or without a sign, reads back as the
    // -100 floor; a trailing " dB" is ignored, and text without a number reads as 0.
    const struct { juce::String text; double value; } typedGains[] = {
        { "-inf", -100.0 }, { "INF", -100.0 }, { minusInfinity, -100.0 }, { juce::String::fromUTF8 ("\xe2\x88\x9e"), -100.0 },
        { "6", 6.0 }, { "-3.5 dB", -3.5 }, { "abc", 0.0 },
    };
    for (const auto& t : typedGains)
        EXPECT_DOUBLE_EQ (Editor::textToGain (t.text), t.value) << t.text;

    // Below the kilo form, values show as whole numbers, with halves going to the even neighbour
    // (12.5 to "12", 13.5 to "14"); the switch to "k" lies between 999.9 and 999.95, so 999.9
    // still shows as "1000".
    const struct { double value; const char* text; } freqs[] = {
        { 999.9, "1000" }, { 999.95, "1.0k" }, { 20000.0, "20.0k" }, { 12.5, "12" }, { 13.5, "14" }, { 1.0, "1" }, { 1234.0, "1.2k" },
    };
    for (const auto& f : freqs)
        EXPECT_EQ (Editor::freqToText (f.value), f.text) << f.value;

    // A "k" or "K" suffix, also inside " kHz", multiplies by 1000; a bare "k" with no digits reads
    // as 0, not 1000.
    const struct { const char* text; double value; } typedFreqs[] = {
        { "2k", 2000.0 }, { "1.5K", 1500.0 }, { "2 kHz", 2000.0 }, { "750", 750.0 }, { "k", 0.0 },
    };
    for (const auto& t : typedFreqs)
        EXPECT_DOUBLE_EQ (Editor::textToFreq (t.text), t.value) << t.text;

    // Texts that JUCE's own number reader reads as other numbers.
    for (const auto& n : NumberTexts::all())
    {
        // Each listed text must read as its stated meaning through both functions, and with "k"
        // appended as exactly 1000 times that meaning, so the suffix only scales the number that
        // was read and never changes how it is read.
        EXPECT_EQ (Editor::textToGain (n.text), n.meaning) << n.why;
        EXPECT_EQ (Editor::textToFreq (n.text), n.meaning) << n.why;
        EXPECT_EQ (Editor::textToFreq (juce::String (n.text) + "k"), 1000.0 * n.meaning) << n.why;
    }
}

namespace
{
    // What a user sees of the gain and frequency knobs, and where 1 kHz (500 Hz) sits.
    void expectKnobTexts (EditorRig& rig)
    {
        // Both gain knobs must use the editor's gain text functions: the floor shows as
        // minusInfinity, and typed "-inf" returns the -100 floor.
        for (const char* id : { "gainKnobL", "gainKnobR" })
        {
            auto& k = rig.find<KestrovanKnob> (id);
            EXPECT_EQ (k.getTextFromValue (-100.0), minusInfinity) << id;
            EXPECT_EQ (k.getTextFromValue (0.0), "0.0") << id;
            EXPECT_DOUBLE_EQ (k.getValueFromText ("-inf"), -100.0) << id;
        }

        // The frequency knobs share the kilo text form, but the mono crossover knob is skewed
        // around 500 Hz while the all-pass knobs centre on 1000 Hz.
        const struct { const char* id; double midPoint; } freqs[] = {
            { "apFreqKnobL", 1000.0 }, { "apFreqKnobR", 1000.0 }, { "monoFreqKnob", 500.0 } };
        for (const auto& f : freqs)
        {
            auto& k = rig.find<KestrovanKnob> (f.id);
            EXPECT_EQ (k.getTextFromValue (2000.0), "2.0k") << f.id;
            EXPECT_EQ (k.getTextFromValue (440.4), "440") << f.id;
            EXPECT_DOUBLE_EQ (k.getValueFromText ("1.5k"), 1500.0) << f.id;
            // The skew puts each knob's mid-point at half of its travel, within 0.002 of 0.5.
            EXPECT_NEAR (k.valueToProportionOfLength (f.midPoint), 0.5, 0.002) << f.id;
        }
    }
}

TEST (EditorKnobs, TextsAndMidPointsHoldAfterEverySlotSwitch)
{
    EditorRig rig;
    rig.open();
    expectKnobTexts (rig);

    // The texts and skews are checked again after switching to slot 1 and back to slot 0, since
    // each switch gives the knobs a new parameter tree to follow.
    rig.editor->selectSlot (1);
    expectKnobTexts (rig);
    rig.editor->selectSlot (0);
    expectKnobTexts (rig);

    // The knobs follow their parameters' defaults and ranges.
    auto& q = rig.find<KestrovanKnob> ("apQKnobL");
    // The double-click value is the parameter's default. The minimum is compared as a float
    // because parameter ranges hold floats, and 0.1 has no exact double equal to the float.
    EXPECT_DOUBLE_EQ (q.getDoubleClickReturnValue(), 1.0);
    EXPECT_FLOAT_EQ ((float) q.getMinimum(), 0.1f);
    EXPECT_DOUBLE_EQ (rig.find<KestrovanKnob> ("monoFreqKnob").getDoubleClickReturnValue(), 10.0);
}

TEST (EditorKnobs, OptionsOfTheFrequencyIntensityAndSmallKnobs)
{
    EditorRig rig;
    rig.open();

    // Only the three frequency knobs drag proportionally. The smaller knobs draw their text at
    // 0.85 scale while gain and width keep 1.0, and only the intensity knob steps, by 1.
    const struct { const char* id; bool proportional; float fontScale; double stepInterval; } cases[] = {
        { "apFreqKnobL", true, 0.85f, 0.0 }, { "apFreqKnobR", true, 0.85f, 0.0 }, { "monoFreqKnob", true, 0.85f, 0.0 },
        { "apPhaseKnobL", false, 0.85f, 0.0 }, { "apQKnobR", false, 0.85f, 0.0 }, { "monoIntensityKnob", false, 0.85f, 1.0 },
        { "gainKnobL", false, 1.0f, 0.0 }, { "widthKnob", false, 1.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        auto& k = rig.find<KestrovanKnob> (c.id);
        EXPECT_EQ (k.proportionalDrag, c.proportional) << c.id;
        EXPECT_EQ (k.fontScale, c.fontScale) << c.id;
        EXPECT_EQ (k.stepInterval, c.stepInterval) << c.id;
    }
}

//==============================================================================
namespace
{
    // Records the name of each parameter the processor reports as changed, in the order reported.
    // The other callback must be overridden but is ignored.
    struct HostChanges : juce::AudioProcessorListener
    {
        juce::StringArray changed;
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
        {
            // getName (64) gives the name cut to at most 64 characters, and index is the
            // parameter's position in getParameters().
            changed.add (p->getParameters()[index]->getName (64));
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };
}

TEST (EditorToggles, ClicksWriteTheirParametersAndTheHostHearsOfIt)
{
    EditorRig rig;
    rig.open();
    HostChanges host;
    rig.processor->addListener (&host);

    const struct { const char* button; const char* parameter; } cases[] = {
        { "monoButton", "mono" }, { "bypassButton", "bypass" }, { "polarityButtonL", "polarityL" },
        { "polarityButtonR", "polarityR" }, { "muteButtonL", "muteL" }, { "muteButtonR", "muteR" },
        { "muteMidButton", "muteMid" }, { "muteSideButton", "muteSide" },
    };

    for (const auto& c : cases)
    {
        auto& b = rig.find<WXButton> (c.button);
        click (b);
        EXPECT_TRUE (b.getToggleState()) << c.button;
        EXPECT_EQ (rig.raw (c.parameter), 1.0f) << c.button;
        click (b);
        EXPECT_EQ (rig.raw (c.parameter), 0.0f) << c.button;
    }

    // Eight buttons clicked twice each give 16 reports, so each click notifies the host exactly
    // once.
    EXPECT_EQ (host.changed.size(), 16);
    EXPECT_TRUE (host.changed.contains ("Mono"));

    // An order button flips its order from the parameter and stays lit.
    auto& order = rig.find<WXButton> ("apOrderButtonL");
    // With no link set in this rig, the order button flips only apOrder2L from 0 to 1 and back,
    // its R twin stays 0, and the button stays lit in both orders.
    click (order);
    EXPECT_EQ (rig.raw ("apOrder2L"), 1.0f);
    EXPECT_TRUE (order.getToggleState());
    click (order);
    EXPECT_EQ (rig.raw ("apOrder2L"), 0.0f);
    EXPECT_TRUE (order.getToggleState());
    EXPECT_EQ (rig.raw ("apOrder2R"), 0.0f);

    rig.processor->removeListener (&host);
}

TEST (EditorToggles, WritesReachTheParameterAfterASlotSwitch)
{
    // A slot switch replaces the parameter tree: a write through a value taken before the
    // switch would land in the old tree and never reach the parameter.
    EditorRig rig;
    rig.open();
    auto& mono = rig.find<WXButton> ("monoButton");
    auto& bypass = rig.find<WXButton> ("bypassButton");
    // An on-and-off pair before any switch makes the button write through the first tree, so a
    // value held over from it would show up as a failed write after the switch.
    click (mono);
    click (mono);

    // Ending on slot 0 also covers returning to the tree the editor started with.
    for (const int slot : { 1, 2, 0 })
    {
        SCOPED_TRACE (slot);
        rig.editor->selectSlot (slot);
        // A tick between the switch and the clicks lets the editor's timer run against the new
        // tree first.
        rig.tick();
        click (mono);
        click (bypass);
        EXPECT_EQ (rig.raw ("mono"), 1.0f);
        EXPECT_EQ (rig.raw ("bypass"), 1.0f);
        // After a further tick the button still reads on, so the timer's refresh agrees with the
        // value just written.
        rig.tick();
        EXPECT_TRUE (mono.getToggleState());
        click (mono);
        click (bypass);
        EXPECT_EQ (rig.raw ("mono"), 0.0f);
        EXPECT_EQ (rig.raw ("bypass"), 0.0f);
    }
}

//==============================================================================
TEST (EditorMeters, HoldOnEitherMeterSwitchesBothAndIsRemembered)
{
    EditorRig rig;
    rig.open();
    auto& left = rig.find<KestrovanMeter> ("meterL");
    auto& right = rig.find<KestrovanMeter> ("meterR");

    // A shift-click on either meter toggles hold on both meters and stores the flag in the
    // processor.
    click (right, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (right.isHoldMode());
    EXPECT_TRUE (left.isHoldMode());
    EXPECT_TRUE (rig.processor->meterHold.load());

    // The reopened editor takes hold mode from the stored flag on both meters.
    rig.close();
    rig.open();
    EXPECT_TRUE (rig.find<KestrovanMeter> ("meterL").isHoldMode());
    EXPECT_TRUE (rig.find<KestrovanMeter> ("meterR").isHoldMode());

    // The toggle works from the new editor's other meter too, and switching it off clears the
    // stored flag.
    click (rig.find<KestrovanMeter> ("meterL"), juce::ModifierKeys::shiftModifier);
    EXPECT_FALSE (rig.find<KestrovanMeter> ("meterR").isHoldMode());
    EXPECT_FALSE (rig.processor->meterHold.load());
}

TEST (EditorMeters, SettingsOfEitherMeterReachBothWithoutCallingBack)
{
    EditorRig rig;
    rig.open();
    auto& left = rig.find<KestrovanMeter> ("meterL");
    auto& right = rig.find<KestrovanMeter> ("meterR");

    // As the settings panel reports a change.
    ASSERT_TRUE (left.onSettingsChanged != nullptr);
    // The arguments are attack, release, RMS window and brightness, in that order, matching the
    // fields checked below; the 2000 ms window asks for more than the meter allows.
    left.onSettingsChanged (5.0f, 300.0f, 2000.0f, 50.0f);

    for (auto* m : { &left, &right })
    {
        const auto s = MeterTestAccess::settingsOf (*m);
        EXPECT_EQ (s.attackMs, 5.0f);
        EXPECT_EQ (s.releaseMs, 300.0f);
        EXPECT_EQ (s.rmsWindowMs, 1000.0f);   // clamped by the meter
        EXPECT_EQ (s.brightness, 50.0f);
        // Both callbacks are still set, so reaching the other meter did not go through its
        // callback, and a report cannot bounce back and forth between the two meters.
        EXPECT_TRUE (m->onSettingsChanged != nullptr);
    }

    right.onSettingsChanged (2.0f, 100.0f, 100.0f, 90.0f);
    EXPECT_EQ (MeterTestAccess::settingsOf (left).attackMs, 2.0f);
    EXPECT_EQ (MeterTestAccess::settingsOf (left).brightness, 90.0f);

    // Not saved: a new editor starts from the meter's defaults.
    rig.close();
    rig.open();
    // The expected value comes from a freshly built meter, so the test follows the meter's own
    // default attack.
    EXPECT_EQ (MeterTestAccess::settingsOf (rig.find<KestrovanMeter> ("meterL")).attackMs,
               MeterTestAccess::settingsOf (KestrovanMeter()).attackMs);
}
