// What the editor asks to have repainted on its ticks, seen from a window of the tests' own: an
// idle editor asks for nothing, moving meters and particles only for where they move, and the
// picture stays the one a full paint gives; an editor not on screen asks for nothing, ticks four
// times a second and catches up the time that passed.
#include "EditorTestSupport.h"

#include "common/HiddenWait.h"
#include "common/KitTestAccess.h"
#include "common/RecordingScreen.h"
#include "common/TooltipWindows.h"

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

        // The editor opened again, in a window of its own (after the processor's settings changed).
        void reopen()
        {
            screen.reset();
            close();
            open();
            screen = std::make_unique<RecordingScreen> (*editor);
        }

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

        // One tick of every timer the editor runs while nobody touches it: its own and the meters'
        // (while they run: hidden, the editor's feed takes their place).
        void tickAll()
        {
            tick();
            for (auto* id : { "meterL", "meterR" })
                if (auto& m = find<KestrovanMeter> (id); MeterTestAccess::isTicking (m))
                    MeterTestAccess::tick (m);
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
    rig.reopen();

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
    rig.reopen();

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

// Hidden (a host hides a closed plug-in window and keeps the view), the editor's timer ticks four
// times a second, and each tick takes the particles and the meters as far as the time since the
// last one does. A paint (a host showing the window again) brings back the 16 ms ticks at once.
TEST (EditorRepaints, HiddenItTicksFourTimesASecondAndCatchesUpTheTimeThatPassed)
{
    RepaintRig rig;
    rig.processor->linkGain = 1;
    rig.reopen();

    auto& gainL = rig.find<KestrovanKnob> ("gainKnobL");
    const auto a = endOf (gainL), b = endOf (rig.find ("gainKnobR"));
    rig.tick();
    const auto withoutParticles = rig.paintOwn();
    turn (gainL, 1.0);   // five particles, the first of them leaving on the next tick

    for (int i = 0; i < 20; ++i)
    {
        rig.play (-6.0f);
        rig.tickAll();
    }
    rig.screen->setMinimised (true);
    for (int i = 0; i < OnScreenPace::ticksPerCheck; ++i)
    {
        rig.play (-6.0f);
        rig.tickAll();
    }
    EXPECT_EQ (rig.editor->getTimerInterval(), OnScreenPace::hiddenMs);

    // The level falls, and the next tick comes after 400 ms.
    auto& meter = rig.find<KestrovanMeter> ("meterL");
    const float peakBefore = MeterTestAccess::levelsOf (meter).getPeakDb();
    rig.play (-40.0f);
    const float peakNow = rig.processor->getPeakDb (0);
    const auto steps = tickAfterWaiting (400, [&] { rig.tickAll(); });

    // The leading particle left 36 ticks before.
    const auto particles = particlesAlong (withoutParticles, rig.paintOwn(), a, b, true);
    ASSERT_FALSE (particles.empty());
    const float pixel = 1.0f / (b.x - a.x);
    EXPECT_GE (particles.back().head, FlowParticle::step * (float) (36 + steps.least) - 2.0f * pixel);
    EXPECT_LE (particles.back().head, FlowParticle::step * (float) (36 + steps.most) + 2.0f * pixel);

    // The meter released towards the new level for as long (e^(-n / 12) of the way left).
    const auto released = [&] (int n) { return peakNow + (peakBefore - peakNow) * (float) std::exp (-n / 12.0); };
    EXPECT_LE (MeterTestAccess::levelsOf (meter).getPeakDb(), released (steps.least) + 0.01f);
    EXPECT_GE (MeterTestAccess::levelsOf (meter).getPeakDb(), released (steps.most) - 0.01f);

    // A paint while hidden (those above) changes nothing lasting.
    rig.tickAll();
    EXPECT_EQ (rig.editor->getTimerInterval(), OnScreenPace::hiddenMs);

    // Shown again, the window system paints it: the timer ticks at once, and from that tick on
    // at 16 ms, the meters repainted whole.
    rig.screen->setMinimised (false);
    rig.screen->paintAll();
    EXPECT_LT (rig.editor->getTimerInterval(), OnScreenPace::stepMs);
    rig.play (-40.0f);
    rig.tickAll();
    EXPECT_EQ (rig.editor->getTimerInterval(), OnScreenPace::stepMs);
    EXPECT_EQ (rig.screen->differingFromFullPaint (edgeRounding), 0);
}

// The framework's tooltip window polls the mouse while it exists: with tooltips on, a hidden
// editor has none, and the setting stays.
TEST (EditorRepaints, HiddenItHoldsNoTooltipWindowAndShownAgainHasItBack)
{
    RepaintRig rig;
    rig.processor->tooltipsEnabled = true;
    rig.reopen();
    ASSERT_EQ (tooltipWindowsOf (*rig.editor).size(), 1u);

    rig.screen->setMinimised (true);
    rig.tick (OnScreenPace::ticksPerCheck);
    EXPECT_TRUE (tooltipWindowsOf (*rig.editor).empty());
    EXPECT_TRUE (rig.processor->tooltipsEnabled.load());

    rig.screen->setMinimised (false);
    rig.tick();
    EXPECT_EQ (tooltipWindowsOf (*rig.editor).size(), 1u);
}
