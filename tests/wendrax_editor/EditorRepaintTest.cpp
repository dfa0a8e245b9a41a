// What the editor asks to have repainted on its ticks, seen from a window of the tests' own: an
// idle editor asks for nothing, moving meters and particles only for where they move, and the
// picture stays the one a full paint gives; an editor not on screen asks for nothing.
#include "EditorTestSupport.h"

#include "common/KitTestAccess.h"
#include "common/RecordingScreen.h"

#include <cmath>

using namespace edtest;

namespace
{
    struct RepaintRig : EditorRig
    {
        std::unique_ptr<RecordingScreen> screen;
        double phase = 0.0;

        RepaintRig()
        {
            processor->prepareToPlay (48000.0, 512);
            open();
            screen = std::make_unique<RecordingScreen> (*editor);
        }

        ~RepaintRig() { screen.reset(); }

        // One block of a 1 kHz sine at a level (silence below -100 dB) through the processor.
        void play (float levelDb)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            const auto gain = juce::Decibels::decibelsToGain (levelDb, -100.0f);
            for (int i = 0; i < 512; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / 48000.0)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, gain * (float) std::sin (phase));
            processor->processBlock (buffer, midi);
        }

        // One tick of every timer the editor runs while nobody touches it: its own and the meters'.
        void tickAll()
        {
            tick();
            MeterTestAccess::tick (find<KestrovanMeter> ("meterL"));
            MeterTestAccess::tick (find<KestrovanMeter> ("meterR"));
        }
    };
}

TEST (EditorRepaints, IdleAsksForNothingAndMovingMetersOnlyForTheMeters)
{
    RepaintRig rig;
    juce::RectangleList<int> meters (rig.find ("meterL").getBounds());
    meters.add (rig.find ("meterR").getBounds());

    // Silence, once the meters have settled: nothing changes, nothing is repainted.
    for (int i = 0; i < 60; ++i)
    {
        rig.play (-120.0f);
        rig.tickAll();
    }
    ASSERT_EQ (rig.screen->differingFromFullPaint (edgeRounding), 0);
    for (int i = 0; i < 5; ++i)
    {
        rig.play (-120.0f);
        rig.tickAll();
        EXPECT_TRUE (rig.screen->pending().isEmpty()) << "tick " << i;
    }

    // A level sweeping up and down: only the meters, and the picture of a full paint.
    for (int i = 0; i < 80; ++i)
    {
        rig.play (-40.0f + 36.0f * std::abs (std::sin ((float) i * 0.1f)));
        rig.tickAll();
        EXPECT_EQ (rig.screen->pendingOutside (meters), "") << "tick " << i;
        ASSERT_EQ (rig.screen->differingFromFullPaint (edgeRounding), 0) << "tick " << i;
    }
}

TEST (EditorRepaints, ParticlesOnlyWhereTheyFly)
{
    RepaintRig rig;
    rig.processor->linkGain = 1;
    rig.processor->linkMidSide = -1;
    rig.close();
    rig.screen.reset();
    rig.open();
    rig.screen = std::make_unique<RecordingScreen> (*rig.editor);

    auto& gainL = rig.find<KestrovanKnob> ("gainKnobL");
    auto& side = rig.find<KestrovanKnob> ("sideGainKnob");
    rig.tick();                   // the indicators' first settings
    turn (gainL, 1.0);
    turn (side, -0.5);
    rig.screen->paintPending();   // and the knobs' own repaints

    // Along each row's line, through the knobs between: a thin band, far from the whole editor.
    const auto band = [&] (const char* a, const char* b)
    {
        const auto ka = rig.find (a).getBounds().toFloat(), kb = rig.find (b).getBounds().toFloat();
        const auto y = ka.getY() + 0.35f * ka.getHeight();
        return juce::Rectangle<float> (ka.getCentreX(), y, kb.getCentreX() - ka.getCentreX(), 0.0f)
                   .expanded (3.0f).getSmallestIntegerContainer();
    };
    juce::RectangleList<int> lines (band ("gainKnobL", "gainKnobR"));
    lines.add (band ("midGainKnob", "sideGainKnob"));

    // Every particle crosses and arrives (143 ticks each, the last of five leaves 72 ticks late).
    for (int i = 0; i < 230; ++i)
    {
        rig.play (-120.0f);
        rig.tick();
        EXPECT_EQ (rig.screen->pendingOutside (lines), "") << "tick " << i;
        ASSERT_EQ (rig.screen->differingFromFullPaint (edgeRounding), 0) << "tick " << i;
    }

    rig.tick();
    EXPECT_TRUE (rig.screen->pending().isEmpty());
}

TEST (EditorRepaints, NothingWhileNotOnScreenThenWhatChangedMeanwhile)
{
    RepaintRig rig;
    rig.processor->linkGain = 1;
    rig.close();
    rig.screen.reset();
    rig.open();
    rig.screen = std::make_unique<RecordingScreen> (*rig.editor);

    rig.screen->setMinimised (true);
    turn (rig.find<KestrovanKnob> ("gainKnobL"), 1.0);
    for (int i = 0; i < 40; ++i)
    {
        rig.play (-30.0f + (float) (i % 10));
        rig.tickAll();
    }
    // The knob's own turn asked for its repaint before; nothing since.
    rig.screen->paintPending();
    for (int i = 0; i < 40; ++i)
    {
        rig.play (-30.0f + (float) (i % 10));
        rig.tickAll();
        EXPECT_TRUE (rig.screen->pending().isEmpty()) << "tick " << i;
    }

    // Back on screen the window system shows it afresh; from then on, the picture of a full paint.
    rig.screen->setMinimised (false);
    rig.screen->paintAll();
    for (int i = 0; i < 20; ++i)
    {
        rig.play (-10.0f - (float) i);
        rig.tickAll();
        EXPECT_EQ (rig.screen->differingFromFullPaint (edgeRounding), 0) << "tick " << i;
    }
}
