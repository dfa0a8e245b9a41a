// The particles that travel along a linked knob row's line: how many a change sends, when they
// leave and arrive, how many fit, and what the editor draws (lines and particles in the link's
// colour, travelling away from the knob that moved).
#include "EditorTestSupport.h"

using namespace edtest;

TEST (LinkFlowStream, ParticlesPerChange)
{
    const struct { double difference, interval; int particles; } cases[] = {
        { 0.3, 0.1, 3 },  { -0.3, 0.1, 3 }, { 1.0, 0.1, 5 },  { 30.0, 0.1, 5 }, { 0.1, 0.1, 1 },
        { 0.05, 0.1, 1 }, { 0.049, 0.1, 0 }, { 0.0, 0.1, 0 }, { 0.02, 0.01, 2 }, { 0.5, 1.0, 1 },
        // A knob without steps sends one for any change, none included.
        { 123.0, 0.0, 1 }, { 1e-6, 0.0, 1 }, { 0.0, 0.0, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FlowStream::particlesFor (c.difference, c.interval), c.particles) << c.difference << " / " << c.interval;
}

TEST (LinkFlowStream, ReleasesArrivalsAndCapacity)
{
    struct Case
    {
        const char* name;
        bool forward;
        int queued, ticks;
        int inFlight, pending;
        float newest;    // position of the particle released last
    };

    const Case cases[] = {
        { "first on the next tick",         true,  3, 1,   1, 2, 0.007f },
        { "second 18 ticks later, not 17",  true,  3, 18,  1, 2, 0.126f },
        { "second 18 ticks later",          true,  3, 19,  2, 1, 0.007f },
        { "third 36 ticks after the first", true,  3, 36,  2, 1, 0.126f },
        { "third",                          true,  3, 37,  3, 0, 0.007f },
        { "still in flight at 142 ticks",   true,  1, 142, 1, 0, 0.994f },
        { "dropped in the tick it arrives", true,  1, 143, 0, 0, 0.0f },
        { "backward from 1",                false, 1, 1,   1, 0, 0.993f },
        { "backward, dropped at 0",         false, 1, 143, 0, 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowStream s;
        s.queue (c.queued);
        for (int i = 0; i < c.ticks; ++i)
            EXPECT_TRUE (s.advance (c.forward));

        EXPECT_EQ (s.count, c.inFlight);
        EXPECT_EQ (s.pending, c.pending);
        if (c.inFlight > 0)
            EXPECT_NEAR (s.positions[c.inFlight - 1], c.newest, 1e-4f);
    }

    // A change replaces what was still pending rather than adding to it.
    FlowStream s;
    s.queue (5);
    s.advance (true);
    s.queue (2);
    EXPECT_EQ (s.pending, 2);
    EXPECT_EQ (s.spawnTimer, 0.0f);

    // Nothing in flight or pending: nothing to repaint.
    FlowStream idle;
    EXPECT_FALSE (idle.advance (true));
}

TEST (LinkFlowStream, TwelveInFlightHoldTheRestUntilTheOldestArrives)
{
    // A continuous drag: a new change every tick.
    FlowStream s;
    for (int tick = 1; tick <= 142; ++tick)
    {
        s.queue (5);
        s.advance (true);
        EXPECT_EQ (s.count, juce::jmin (tick, FlowStream::capacity)) << tick;
    }
    EXPECT_EQ (s.pending, 5);

    // The oldest arrives (no release in that tick: the stream was full); in the next tick one
    // of the pending leaves while the second oldest arrives.
    s.advance (true);
    EXPECT_EQ (s.count, 11);
    EXPECT_EQ (s.pending, 5);
    s.advance (true);
    EXPECT_EQ (s.count, 11);
    EXPECT_EQ (s.pending, 4);
    EXPECT_NEAR (s.positions[10], 0.007f, 1e-5f);
}

//==============================================================================
namespace
{
    // The most saturated pixel of a line's three rows at one column.
    juce::Colour linePixel (const juce::Image& img, juce::Point<float> p)
    {
        juce::Colour best;
        for (int y = (int) p.y - 1; y <= (int) p.y + 1; ++y)
            if (img.getPixelAt ((int) p.x, y).getSaturation() >= best.getSaturation())
                best = img.getPixelAt ((int) p.x, y);
        return best;
    }

    bool hasHueOf (juce::Colour pixel, juce::Colour link)
    {
        return pixel.getSaturation() > 0.3f && std::abs (pixel.getHue() - link.getHue()) < 0.04f;
    }

    using Processor = WendraxAudioProcessor;

    struct ParticleCase
    {
        const char* name;
        std::atomic<int> Processor::* setting;
        int state;
        const char* knobA;
        const char* knobB;
        const char* moved;
        double to;
        int ticks;
        std::vector<float> heads;   // in order along the line, from knob A
        juce::Colour colour;
    };
}

TEST (EditorLinkParticles, CountsSpacingDirectionAndColours)
{
    const ParticleCase cases[] = {
        { "gain +0.3 dB: three, 18 ticks apart", &Processor::linkGain, 1, "gainKnobL", "gainKnobR", "gainKnobL", 0.3, 37,
          { 0.007f, 0.133f, 0.259f }, gold },
        { "gain +1 dB: five", &Processor::linkGain, 1, "gainKnobL", "gainKnobR", "gainKnobL", 1.0, 73,
          { 0.007f, 0.133f, 0.259f, 0.385f, 0.511f }, gold },
        { "gain +3 dB: still five", &Processor::linkGain, 1, "gainKnobL", "gainKnobR", "gainKnobL", 3.0, 100,
          { 0.196f, 0.322f, 0.448f, 0.574f, 0.700f }, gold },
        { "from the right knob, inverted", &Processor::linkGain, -1, "gainKnobL", "gainKnobR", "gainKnobR", 0.2, 19,
          { 0.867f, 0.993f }, violet },
        { "all-pass frequency: one for any change", &Processor::linkFreq, 1, "apFreqKnobL", "apFreqKnobR", "apFreqKnobL", 1001.0, 60,
          { 0.42f }, gold },
        { "pan by shift (stored -1): gold", &Processor::linkPan, -1, "panKnobL", "panKnobR", "panKnobL", 0.2, 19,
          { 0.007f, 0.133f }, gold },
        { "pan by alt (stored 1): violet", &Processor::linkPan, 1, "panKnobL", "panKnobR", "panKnobR", -0.2, 19,
          { 0.867f, 0.993f }, violet },
        { "mid and side inverted", &Processor::linkMidSide, -1, "midGainKnob", "sideGainKnob", "midGainKnob", 0.1, 10,
          { 0.07f }, violet },
        { "row off: no line, no particles", &Processor::linkGain, 0, "gainKnobL", "gainKnobR", "gainKnobL", 1.0, 19,
          {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        (*rig.processor.*c.setting) = c.state;
        rig.open();
        rig.tick();

        const auto a = endOf (rig.find (c.knobA)), b = endOf (rig.find (c.knobB));
        const auto before = rig.paintOwn();

        // The line, clear of the particles: in the link's colour, or none while the row is off.
        const auto onLine = linePixel (before, a + (b - a) * 0.7f);
        if (c.state == 0)
            EXPECT_LT (onLine.getSaturation(), 0.1f);
        else
            EXPECT_TRUE (hasHueOf (onLine, c.colour)) << onLine.toDisplayString (true);

        // The partner moves too (the link), but sends nothing back.
        turn (rig.find<KestrovanKnob> (c.moved), c.to);
        rig.tick (c.ticks);

        const bool forward = juce::String (c.moved) == c.knobA;
        const auto particles = particlesAlong (before, rig.paintOwn(), a, b, forward);
        ASSERT_EQ (particles.size(), c.heads.size());
        for (size_t i = 0; i < particles.size(); ++i)
        {
            EXPECT_NEAR (particles[i].head, c.heads[i], 2.0f / (b.x - a.x)) << i;
            EXPECT_TRUE (hasHueOf (particles[i].colour, c.colour)) << i << " " << particles[i].colour.toDisplayString (true);
        }
    }
}

TEST (EditorLinkParticles, UnlinkingStopsThemOnTheNextTickAndRelinkingStartsEmpty)
{
    EditorRig rig;
    rig.processor->linkDelay = 1;
    rig.open();
    rig.tick();
    const auto a = endOf (rig.find ("delayKnobL")), b = endOf (rig.find ("delayKnobR"));
    auto& left = rig.find<KestrovanKnob> ("delayKnobL");
    const auto linkedLine = rig.paintOwn();

    turn (left, 0.05);
    rig.tick (20);
    ASSERT_EQ (particlesAlong (linkedLine, rig.paintOwn(), a, b, true).size(), 2u);

    doubleClick (left, juce::ModifierKeys::shiftModifier);
    rig.tick();
    doubleClick (left, juce::ModifierKeys::shiftModifier);
    rig.tick (40);
    EXPECT_TRUE (particlesAlong (linkedLine, rig.paintOwn(), a, b, true).empty());
}

// Mend: linking again measures the particles of the next change from the knobs' values at that
// moment, not from where they were when the row was last linked.
TEST (EditorLinkParticles, ATinyMoveAfterRelinkingSendsOneParticleNotABurst)
{
    for (const char* relinkBy : { "gesture", "group button" })
    {
        SCOPED_TRACE (relinkBy);
        const bool byGesture = juce::String (relinkBy) == "gesture";
        EditorRig rig;
        rig.processor->linkPhase = 1;
        if (! byGesture)
            rig.processor->linkFreq = rig.processor->linkQ = rig.processor->linkOrd = 1;
        rig.open();
        rig.tick();
        auto& left = rig.find<KestrovanKnob> ("apPhaseKnobL");
        const auto a = endOf (left), b = endOf (rig.find ("apPhaseKnobR"));
        const auto linkedLine = rig.paintOwn();

        const auto relink = [&]
        {
            if (byGesture)
                doubleClick (left, juce::ModifierKeys::shiftModifier);
            else
                click (rig.find ("apLinkButton"));
        };

        relink();                // off
        rig.tick();
        turn (left, 60.0);       // moved while off
        relink();                // linked again
        rig.tick();

        turn (left, 60.1);
        rig.tick (80);
        EXPECT_EQ (particlesAlong (linkedLine, rig.paintOwn(), a, b, true).size(), 1u);
    }
}
