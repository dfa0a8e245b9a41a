// The parameter layout as the processor declares it: every parameter the host lists matches its
// row of WendraxParameters (host order, ranges, steps, defaults, units), the two frequency
// mappings, and each parameter reaching the block as itself. What the host sees of the rows
// themselves is pinned by the golden test.
#include "ChainTestRig.h"
#include "common/NumberTexts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

TEST (WendraxParameters, HostListsEveryRowInOrder)
{
    using namespace WendraxParameters;
    WendraxAudioProcessor proc;
    const auto& params = proc.getParameters();
    ASSERT_EQ (params.size(), count);

    for (int i = 0; i < count; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, row.id);
        EXPECT_EQ (withId->getVersionHint(), 0);
        EXPECT_EQ (params[i]->getName (100), row.name);
        EXPECT_EQ (params[i]->getLabel(), juce::String (row.unit != nullptr ? row.unit : ""));
        EXPECT_TRUE (params[i]->isAutomatable());
        EXPECT_EQ (proc.parameters.getParameter (row.id), params[i]);

        if (row.kind == Kind::toggle)
        {
            auto* b = dynamic_cast<juce::AudioParameterBool*> (params[i]);
            ASSERT_NE (b, nullptr);
            EXPECT_FALSE (b->get());
            EXPECT_EQ (params[i]->getDefaultValue(), 0.0f);
            continue;
        }

        auto* f = dynamic_cast<juce::AudioParameterFloat*> (params[i]);
        ASSERT_NE (f, nullptr);
        EXPECT_EQ (f->range.start, row.start);
        EXPECT_EQ (f->range.end, row.end);
        EXPECT_EQ (f->range.interval, row.step);
        EXPECT_EQ (f->range.skew, 1.0f);
        EXPECT_NEAR (f->get(), row.defaultValue, 1.0e-3f);
        EXPECT_NEAR (f->convertFrom0to1 (params[i]->getDefaultValue()), row.defaultValue, 1.0e-3f);
    }

    // The host's first and last, and panR's default at the top of its range.
    EXPECT_EQ (juce::String (rows[0].id), "gainL");
    EXPECT_EQ (juce::String (rows[count - 1].id), "monoMakerInt");
    EXPECT_EQ (proc.parameters.getParameter ("panR")->getDefaultValue(), 1.0f);
}

// What the host or a knob's value editor hands a float parameter runs at the number its text
// means, also where JUCE's own reader reads another (the top or the bottom of the range, or 0).
TEST (WendraxParameters, FloatsReadTheNumberATextMeans)
{
    WendraxAudioProcessor proc;
    for (auto* p : proc.getParameters())
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (p))
            for (const auto& n : NumberTexts::all())
                EXPECT_EQ (p->getValueForText (n.text), f->convertTo0to1 ((float) n.meaning)) << f->paramID << ": " << n.why;
}

TEST (WendraxParameters, FrequencyMappings)
{
    WendraxAudioProcessor proc;
    auto range = [&] (const char* id) { return proc.parameters.getParameterRange (id); };

    struct Case { const char* id; float normalised, hz, toleranceHz; };
    const Case fromNormalised[] = {
        { "apFcL", 0.5f, 1000.0f, 1.0f },   // 1 + 19999 * 0.5^4.3233895
        { "apFcR", 0.5f, 1000.0f, 1.0f },
        { "monoMakerFreq", 0.5f, 500.0f, 1.0f },   // 10 + 3990 * 0.5^3.0248034
        { "apFcL", 0.0f, 1.0f, 0.0f },
        { "apFcL", 1.0f, 20000.0f, 0.0f },
        { "monoMakerFreq", 0.0f, 10.0f, 0.0f },
        { "monoMakerFreq", 1.0f, 4000.0f, 0.0f },
        { "apFcL", -0.5f, 1.0f, 0.0f },      // clamped into 0 .. 1 before mapping
        { "monoMakerFreq", 2.0f, 4000.0f, 0.0f },
    };
    for (const auto& c : fromNormalised)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.normalised));
        EXPECT_NEAR (range (c.id).convertFrom0to1 (c.normalised), c.hz, c.toleranceHz);
    }

    struct ToCase { const char* id; float hz, normalised; };
    const ToCase toNormalised[] = {
        { "apFcL", 0.0f, 0.0f },          // below the range: clamped first
        { "apFcL", 30000.0f, 1.0f },      // above the range
        { "apFcR", 1.0f, 0.0f },
        { "monoMakerFreq", 5.0f, 0.0f },
        { "monoMakerFreq", 9000.0f, 1.0f },
        // By hand: ((1000 - 1) / 19999)^0.2313 and ((500 - 10) / 3990)^0.3306.
        { "apFcL", 1000.0f, (float) std::pow (999.0 / 19999.0, 0.2313) },
        { "monoMakerFreq", 500.0f, (float) std::pow (490.0 / 3990.0, 0.3306) },
    };
    for (const auto& c : toNormalised)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.hz) + " Hz");
        EXPECT_NEAR (range (c.id).convertTo0to1 (c.hz), c.normalised, 1.0e-5f);
    }

    // The two mappings are inverse to each other across the range.
    for (const char* id : { "apFcL", "monoMakerFreq" })
        for (float x = 0.0f; x <= 1.0f; x += 0.125f)
            EXPECT_NEAR (range (id).convertTo0to1 (range (id).convertFrom0to1 (x)), x, 1.0e-5f) << id;
}

// Each parameter reaches the block as itself: a value of its own changes exactly the part of
// the chain it names. An impulse (left 1, right 0.5) goes through settings that are in place
// before prepareToPlay (no ramps); the first sample of each channel (or the delayed one) is
// worked out by hand. Rows that need another control to show their effect carry it along.
TEST (WendraxParameters, EachParameterActsOnItsOwnPartOfTheChain)
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double fs = 48000.0;
    const auto g = [] (double db) { return std::pow (10.0, db / 20.0); };
    const auto firstOrder = [=] (double fc) { const double t = std::tan (pi * fc / fs); return (t - 1.0) / (t + 1.0); };
    const auto secondOrderB0 = [=] (double fc, double q)
    {
        const double alpha = std::sin (2.0 * pi * fc / fs) / (2.0 * q);
        return (1.0 - alpha) / (1.0 + alpha);
    };
    // At full bass-mono intensity the first output sample is the high band's plus the mean of
    // both low bands; each band's first sample is b0 squared (two sections) times the input.
    const auto bassMono = [=] (double fc)
    {
        const double w = 2.0 * pi * fc / fs, c = std::cos (w), a0 = 1.0 + std::sin (w) / std::sqrt (2.0);
        const double low = std::pow ((1.0 - c) * 0.5 / a0, 2.0), high = std::pow ((1.0 + c) * 0.5 / a0, 2.0);
        const double mean = 0.5 * low * (1.0 + 0.5);
        return std::make_pair (high * 1.0 + mean, high * 0.5 + mean);
    };
    const double c1000 = firstOrder (1000.0), c100 = firstOrder (100.0);
    const double mid = 0.75, side = 0.25, rot = 30.0 * pi / 180.0;

    struct Row
    {
        const char* parameter;
        std::vector<Setting> settings;
        double left, right;
        int leftAt = 0, rightAt = 0;   // sample of each channel's impulse
    };

    const Row rows[] = {
        { "gainL", { { "gainL", -6.0f } }, g (-6.0), 0.5 },
        { "gainR", { { "gainR", -6.0f } }, 1.0, 0.5 * g (-6.0) },
        { "panL", { { "panL", 100.0f } }, 0.0, 1.5 },
        { "panR", { { "panR", -100.0f } }, 1.5, 0.0 },
        { "delayL", { { "delayL", 1.0f } }, 1.0, 0.5, 48, 0 },
        { "delayR", { { "delayR", 1.0f } }, 1.0, 0.5, 0, 48 },
        { "apFcL", { { "apPhaseL", 90.0f }, { "apPhaseR", 90.0f }, { "apFcL", 100.0f } }, c100, 0.5 * c1000 },
        { "apFcR", { { "apPhaseL", 90.0f }, { "apPhaseR", 90.0f }, { "apFcR", 100.0f } }, c1000, 0.5 * c100 },
        { "apPhaseL", { { "apPhaseL", 90.0f } }, c1000, 0.5 },
        { "apPhaseR", { { "apPhaseR", 90.0f } }, 1.0, 0.5 * c1000 },
        { "apQL", { { "apPhaseL", 180.0f }, { "apPhaseR", 180.0f }, { "apOrder2L", 1.0f }, { "apOrder2R", 1.0f }, { "apQL", 5.0f } },
          secondOrderB0 (1000.0, 5.0), 0.5 * secondOrderB0 (1000.0, 1.0) },
        { "apQR", { { "apPhaseL", 180.0f }, { "apPhaseR", 180.0f }, { "apOrder2L", 1.0f }, { "apOrder2R", 1.0f }, { "apQR", 5.0f } },
          secondOrderB0 (1000.0, 1.0), 0.5 * secondOrderB0 (1000.0, 5.0) },
        { "apOrder2L", { { "apPhaseL", 180.0f }, { "apPhaseR", 180.0f }, { "apOrder2L", 1.0f } },
          secondOrderB0 (1000.0, 1.0), 0.5 * c1000 * c1000 },
        { "apOrder2R", { { "apPhaseL", 180.0f }, { "apPhaseR", 180.0f }, { "apOrder2R", 1.0f } },
          c1000 * c1000, 0.5 * secondOrderB0 (1000.0, 1.0) },
        { "polarityL", { { "polarityL", 1.0f } }, -1.0, 0.5 },
        { "polarityR", { { "polarityR", 1.0f } }, 1.0, -0.5 },
        { "width", { { "width", 0.0f } }, mid * std::sqrt (2.0), mid * std::sqrt (2.0) },
        { "asymmetry", { { "asymmetry", 90.0f } }, mid, mid - side },
        { "rotation", { { "rotation", 30.0f } }, std::cos (rot) - 0.5 * std::sin (rot), 0.5 * std::cos (rot) + std::sin (rot) },
        { "trimOut", { { "trimOut", -6.0f } }, g (-6.0), 0.5 * g (-6.0) },
        { "midGain", { { "midGain", -6.0f } }, mid * g (-6.0) + side, mid * g (-6.0) - side },
        { "sideGain", { { "sideGain", -6.0f } }, mid + side * g (-6.0), mid - side * g (-6.0) },
        { "muteL", { { "muteL", 1.0f } }, 0.0, 0.5 },
        { "muteR", { { "muteR", 1.0f } }, 1.0, 0.0 },
        { "muteMid", { { "muteMid", 1.0f } }, side, -side },
        { "muteSide", { { "muteSide", 1.0f } }, mid, mid },
        { "mono", { { "muteR", 1.0f }, { "mono", 1.0f } }, 0.5, 0.5 },
        { "bypass", { { "gainL", -6.0f }, { "bypass", 1.0f } }, 1.0, 0.5 },
        { "monoMakerFreq", { { "monoMakerInt", 100.0f }, { "monoMakerFreq", 4000.0f } }, bassMono (4000.0).first, bassMono (4000.0).second },
        { "monoMakerInt", { { "monoMakerInt", 100.0f } }, bassMono (10.0).first, bassMono (10.0).second },
    };

    ASSERT_EQ ((int) std::size (rows), WendraxParameters::count);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.parameter);
        ChainRig rig;
        rig.set (row.settings);
        rig.prepare (fs, 64);
        const auto out = rig.run (impulseSignal (1.0f, 0.5f, 64), 64);

        // Nothing before each channel's impulse (the filters ring on after it).
        for (int i = 0; i <= row.leftAt; ++i)
            ASSERT_NEAR (out.getSample (0, i), i == row.leftAt ? row.left : 0.0, 1.0e-5) << "left, sample " << i;
        for (int i = 0; i <= row.rightAt; ++i)
            ASSERT_NEAR (out.getSample (1, i), i == row.rightAt ? row.right : 0.0, 1.0e-5) << "right, sample " << i;
    }
}
