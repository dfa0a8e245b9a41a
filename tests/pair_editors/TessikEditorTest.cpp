// Tessik's editor on real processors: the LED and status for the four bypass combinations, the
// read-outs and the compensation knob with a Lumora on the same Link ID, the display-only knob
// that ignores every gesture, its layout and texts, and the in-flow dots.
#include "PairEditorsTestSupport.h"

#include <optional>

using namespace pairedtest;

namespace
{
    const juce::Colour ledGreen (0xff6abf69), ledOrange (0xffff8800), ledRed (0xffff3333);

    class TessikEditor : public PairEditorsTest
    {
    protected:
        // A Lumora first, so that the Tessik finds its Link ID.
        std::unique_ptr<LumoraAudioProcessor> lumora = make<LumoraAudioProcessor>();
        std::unique_ptr<TessikAudioProcessor> tessik = make<TessikAudioProcessor>();

        // One block through Lumora, then Tessik: the gain is published, received and answered.
        void chainBlock()
        {
            block (*lumora);
            block (*tessik);
        }
    };

    bool hasValueEditor (juce::Component& knob)
    {
        for (auto* c : knob.getChildren())
            if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
                return true;
        return false;
    }
}

TEST_F (TessikEditor, NoLumoraYetShowsZeroAndGreen)
{
    lumora.reset();
    auto editor = open<TessikAudioProcessorEditor> (*tessik);
    editor->timerCallback();

    EXPECT_EQ (textOf (*editor, "gainValueLabel"), "0.0 dB");
    EXPECT_EQ (textOf (*editor, "compensationValueLabel"), "0.0 dB");
    EXPECT_DOUBLE_EQ (child<KestrovanKnob> (*editor, "compensationKnob").getValue(), 0.0);
    EXPECT_TRUE (near (ledPixel (*editor), ledGreen, 3));
    EXPECT_EQ (textOf (*editor, "bypassStatusLabel"), "");
}

TEST_F (TessikEditor, LedStatusReadOutsAndKnobForEveryBypassCombination)
{
    // Lumora at +6.0 dB, trim +2.0 dB. A bypassed Lumora applies no gain, so Tessik compensates
    // none; Tessik's own switch takes its trim away, the host's bypass everything it applies
    // (the read-outs and the knob still follow Lumora). Nothing bypassed keeps the status colour.
    struct Case
    {
        bool own, host, peer;
        juce::Colour led;
        const char* status;
        std::optional<juce::Colour> statusColour;
        const char* gain, *compensation;
        double knob;
    };
    const Case cases[] = {
        { false, false, false, ledGreen,  "",                                     std::nullopt, "6.0 dB", "-4.0 dB", -6.0 },
        { true,  false, false, ledOrange, "Bypassed\nTrim",                       ledOrange,       "6.0 dB", "-6.0 dB", -6.0 },
        { false, false, true,  ledOrange, "Bypassed\nGain + Compensation",        ledRed,          "0.0 dB", "2.0 dB",  0.0 },
        { true,  false, true,  ledRed,    "Bypassed\nGain + Compensation + Trim", ledRed,          "0.0 dB", "0.0 dB",  0.0 },
        { false, false, false, ledGreen,  "",                                     std::nullopt, "6.0 dB", "-4.0 dB", -6.0 },
        { false, true,  false, ledOrange, "Bypassed\nCompensation + Trim",        ledOrange,       "6.0 dB", "0.0 dB",  -6.0 },
        { true,  true,  false, ledOrange, "Bypassed\nCompensation + Trim",        ledOrange,       "6.0 dB", "0.0 dB",  -6.0 },
        { false, true,  true,  ledRed,    "Bypassed\nGain + Compensation + Trim", ledRed,          "0.0 dB", "0.0 dB",  0.0 },
        { false, false, false, ledGreen,  "",                                     std::nullopt, "6.0 dB", "-4.0 dB", -6.0 },
    };

    auto editor = open<TessikAudioProcessorEditor> (*tessik);
    auto& knob = child<KestrovanKnob> (*editor, "compensationKnob");
    setParam (*lumora, "gain", 6.0f);
    setParam (*tessik, "trim", 2.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("own ") + (c.own ? "on" : "off") + ", host's " + (c.host ? "on" : "off")
                      + ", Lumora " + (c.peer ? "on" : "off"));
        setParam (*tessik, "bypass", c.own ? 1.0f : 0.0f);
        setParam (*lumora, "bypass", c.peer ? 1.0f : 0.0f);
        block (*lumora);
        block (*tessik, 0.25f, c.host);
        editor->timerCallback();

        EXPECT_TRUE (near (ledPixel (*editor), c.led, 3));
        EXPECT_EQ (textOf (*editor, "bypassStatusLabel"), c.status);
        if (c.statusColour)
            EXPECT_EQ (textColourOf (*editor, "bypassStatusLabel"), *c.statusColour);
        EXPECT_EQ (textOf (*editor, "gainValueLabel"), c.gain);
        EXPECT_EQ (textOf (*editor, "compensationValueLabel"), c.compensation);
        EXPECT_DOUBLE_EQ (knob.getValue(), c.knob);
    }
}

TEST_F (TessikEditor, TheCompensationKnobIgnoresEveryGestureAndFollowsTheTimer)
{
    setParam (*lumora, "gain", 6.0f);
    chainBlock();
    auto editor = open<TessikAudioProcessorEditor> (*tessik);
    editor->timerCallback();

    auto& knob = child<KestrovanKnob> (*editor, "compensationKnob");
    ASSERT_DOUBLE_EQ (knob.getValue(), -6.0);
    const auto parametersBefore = tessik->parameters.copyState().toXmlString();
    const juce::Point<float> centre (knob.getWidth() * 0.5f, knob.getHeight() * 0.4f);
    const auto up = centre - juce::Point<float> (0.0f, 80.0f);
    const auto down = juce::ModifierKeys::leftButtonModifier;
    const int shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier,
              alt = juce::ModifierKeys::altModifier;

    // Each gesture leaves the value, the link looks, the parameters and the value editor alone.
    // The timer sets the value back before each one, so that each is judged on its own (and no
    // message loop runs in between, where the editor's own timer would do the same).
    auto expectUntouched = [&] (const char* gesture)
    {
        SCOPED_TRACE (gesture);
        EXPECT_DOUBLE_EQ (knob.getValue(), -6.0);
        EXPECT_FALSE (hasValueEditor (knob));
        EXPECT_TRUE (knob.invertedLinked);
        EXPECT_FALSE (knob.linked);
        EXPECT_EQ (tessik->parameters.copyState().toXmlString(), parametersBefore);
    };

    for (const int m : { 0, shift })
    {
        editor->timerCallback();
        knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys (m | down)));
        knob.mouseDrag (mouseEvent (knob, up, juce::ModifierKeys (m | down)));
        knob.mouseUp (mouseEvent (knob, up, juce::ModifierKeys (m)));
        expectUntouched (m == 0 ? "drag" : "shift drag");
    }

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    for (const int m : { 0, shift })
    {
        editor->timerCallback();
        knob.mouseWheelMove (mouseEvent (knob, centre, juce::ModifierKeys (m)), wheel);
        expectUntouched (m == 0 ? "wheel" : "shift wheel");
    }

    // Plain (the value editor), ctrl (reset), shift and alt (the link toggles).
    for (const auto& [m, name] : { std::pair<int, const char*> { 0, "double-click" }, { ctrl, "ctrl double-click" },
                                   { shift, "shift double-click" }, { alt, "alt double-click" } })
    {
        editor->timerCallback();
        knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys (m | down), 2));
        knob.mouseDoubleClick (mouseEvent (knob, centre, juce::ModifierKeys (m | down), 2));
        knob.mouseUp (mouseEvent (knob, centre, juce::ModifierKeys (m), 2));
        expectUntouched (name);
    }

    // Still display only, and never dimmed: the timer moves it with the received gain.
    EXPECT_FALSE (knob.isEnabled());
    EXPECT_FLOAT_EQ (knob.getAlpha(), 1.0f);
    setParam (*lumora, "gain", -9.5f);
    chainBlock();
    editor->timerCallback();
    EXPECT_DOUBLE_EQ (knob.getValue(), 9.5);
}

TEST_F (TessikEditor, KnobsAndBypassButtonAtThreeWidths)
{
    // At 375 the lengths 67.5, 12.5 and 57.5 fall on halves: they round to even.
    using R = juce::Rectangle<int>;
    const struct { int width; R trim, compensation, bypass; } cases[] = {
        { 300, { 10, 154, 54, 110 }, { 85, 110, 130, 157 }, { 12, 38, 36, 36 } },
        { 375, { 10, 201, 68, 138 }, { 106, 138, 162, 196 }, { 12, 38, 45, 45 } },
        { 700, { 10, 408, 126, 256 }, { 198, 256, 303, 366 }, { 12, 38, 84, 84 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        tessik->editorWidth = c.width;
        auto editor = open<TessikAudioProcessorEditor> (*tessik);
        EXPECT_EQ (child (*editor, "trimKnob").getBounds(), c.trim);
        EXPECT_EQ (child (*editor, "compensationKnob").getBounds(), c.compensation);
        EXPECT_EQ (child (*editor, "bypassButton").getBounds(), c.bypass);
    }
}

TEST_F (TessikEditor, KnobsAndOwnTextsInBothLanguages)
{
    auto editor = open<TessikAudioProcessorEditor> (*tessik);
    auto& trim = child<KestrovanKnob> (*editor, "trimKnob");
    auto& compensation = child<KestrovanKnob> (*editor, "compensationKnob");

    EXPECT_DOUBLE_EQ (trim.getMinimum(), -12.0);
    EXPECT_DOUBLE_EQ (trim.getMaximum(), 12.0);
    EXPECT_NEAR (trim.getInterval(), 0.1, 1.0e-6);
    EXPECT_TRUE (trim.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (trim.getDoubleClickReturnValue(), 0.0);
    EXPECT_DOUBLE_EQ (compensation.getMinimum(), -48.0);
    EXPECT_DOUBLE_EQ (compensation.getMaximum(), 48.0);

    // The trim knob is bound to "trim" both ways.
    setParam (*tessik, "trim", 1.5f);
    EXPECT_DOUBLE_EQ (trim.getValue(), 1.5);
    trim.setValue (-4.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (tessik->getTrimDb(), -4.0f);

    const struct { bool spanish; const char* title, *label, *tip, *bypass, *caption; } cases[] = {
        { false, "Automatic gain compensation", "Compensation", "Inverse compensation applied automatically",
          "Bypasses trim and compensation", "Compensation:" },
        { true, "Compensacion automatica de ganancia", "Compensacion", "Compensacion inversa aplicada automaticamente",
          "Desactiva trim y compensacion", "Compensacion:" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.spanish);
        editor->setLanguage (c.spanish);
        EXPECT_EQ (child<juce::TextButton> (*editor, "titleZone").getTooltip(), c.title);
        EXPECT_EQ (compensation.getTitle(), c.label);
        EXPECT_EQ (compensation.getTooltip(), c.tip);
        EXPECT_EQ (child<juce::ShapeButton> (*editor, "bypassButton").getTooltip(), c.bypass);
        EXPECT_EQ (textOf (*editor, "compensationCaptionLabel"), c.caption);
        EXPECT_EQ (textOf (*editor, "gainCaptionLabel"), "Lumora:");
        EXPECT_EQ (trim.getTitle(), "Trim");
    }

    // A new editor takes the saved language.
    editor.reset();
    editor = open<TessikAudioProcessorEditor> (*tessik);
    EXPECT_EQ (child<KestrovanKnob> (*editor, "compensationKnob").getTitle(), "Compensacion");
}

TEST_F (TessikEditor, InFlowDotsRunWhenTheReceivedGainChangesAlsoWhileLumoraIsBypassed)
{
    auto editor = open<TessikAudioProcessorEditor> (*tessik);
    const auto knob = child (*editor, "compensationKnob").getBounds();
    const auto path = juce::Rectangle<int> (0, knob.getY() + juce::roundToInt (0.35f * (float) knob.getHeight()) - 2,
                                            knob.getX(), 5);
    auto violetPixels = [&]
    {
        const auto img = paint (*editor);
        int n = 0;
        for (int y = path.getY(); y < path.getBottom(); ++y)
            for (int x = path.getX(); x < path.getRight(); ++x)
            {
                const auto c = img.getPixelAt (x, y);
                if ((int) c.getBlue() > (int) c.getGreen() + 20 && (int) c.getRed() > (int) c.getGreen() + 10)
                    ++n;
            }
        return n;
    };

    // Opening queues nothing.
    for (int i = 0; i < 250; ++i)
        editor->timerCallback();
    EXPECT_EQ (violetPixels(), 0);

    setParam (*lumora, "bypass", 1.0f);
    setParam (*lumora, "gain", 3.0f);
    chainBlock();
    ASSERT_TRUE (tessik->isPeerBypassed());
    for (int i = 0; i < 200; ++i)
        editor->timerCallback();
    EXPECT_GT (violetPixels(), 0);
}
