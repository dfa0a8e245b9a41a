// The parameter layout as the processor declares it: host order, ranges, steps, defaults,
// labels, the two frequency mappings and the raw-value cache.
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    enum class Kind { floating, boolean };

    struct ParamRow
    {
        const char* id;
        const char* name;
        Kind kind;
        float start, end, interval, defaultValue;
        const char* label;
    };

    // Host order. Frequency rows use a custom mapping (interval 0).
    const ParamRow hostOrder[] = {
        { "gainL",         "Gain L",              Kind::floating, -100, 48,    0.1f,  0,    "dB"  },
        { "panL",          "Pan L",               Kind::floating, 0,    100,   0.1f,  0,    "%"   },
        { "delayL",        "Delay L",             Kind::floating, 0,    50,    0.01f, 0,    "ms"  },
        { "apFcL",         "APF Freq L",          Kind::floating, 1,    20000, 0,     1000, "Hz"  },
        { "apPhaseL",      "APF Phase L",         Kind::floating, 0,    180,   0.1f,  0,    "deg" },
        { "apQL",          "APF Q L",             Kind::floating, 0.1f, 20,    0.01f, 1,    ""    },
        { "apOrder2L",     "APF 2nd Order L",     Kind::boolean,  0,    1,     1,     0,    ""    },
        { "polarityL",     "Inv Polarity L",      Kind::boolean,  0,    1,     1,     0,    ""    },
        { "gainR",         "Gain R",              Kind::floating, -100, 48,    0.1f,  0,    "dB"  },
        { "panR",          "Pan R",               Kind::floating, -100, 0,     0.1f,  0,    "%"   },
        { "delayR",        "Delay R",             Kind::floating, 0,    50,    0.01f, 0,    "ms"  },
        { "apFcR",         "APF Freq R",          Kind::floating, 1,    20000, 0,     1000, "Hz"  },
        { "apPhaseR",      "APF Phase R",         Kind::floating, 0,    180,   0.1f,  0,    "deg" },
        { "apQR",          "APF Q R",             Kind::floating, 0.1f, 20,    0.01f, 1,    ""    },
        { "apOrder2R",     "APF 2nd Order R",     Kind::boolean,  0,    1,     1,     0,    ""    },
        { "polarityR",     "Inv Polarity R",      Kind::boolean,  0,    1,     1,     0,    ""    },
        { "width",         "Width",               Kind::floating, 0,    500,   0.1f,  100,  "%"   },
        { "asymmetry",     "Asymmetry",           Kind::floating, -90,  90,    0.1f,  0,    "deg" },
        { "rotation",      "Rotation",            Kind::floating, -45,  45,    0.1f,  0,    "deg" },
        { "trimOut",       "Trim Out",            Kind::floating, -48,  24,    0.1f,  0,    "dB"  },
        { "midGain",       "Mid",                 Kind::floating, -48,  24,    0.1f,  0,    "dB"  },
        { "sideGain",      "Side",                Kind::floating, -48,  24,    0.1f,  0,    "dB"  },
        { "muteL",         "Mute L",              Kind::boolean,  0,    1,     1,     0,    ""    },
        { "muteR",         "Mute R",              Kind::boolean,  0,    1,     1,     0,    ""    },
        { "muteMid",       "Mute Mid",            Kind::boolean,  0,    1,     1,     0,    ""    },
        { "muteSide",      "Mute Side",           Kind::boolean,  0,    1,     1,     0,    ""    },
        { "mono",          "Mono",                Kind::boolean,  0,    1,     1,     0,    ""    },
        { "bypass",        "Bypass",              Kind::boolean,  0,    1,     1,     0,    ""    },
        { "monoMakerFreq", "Bass Mono Freq",      Kind::floating, 10,   4000,  0,     10,   "Hz"  },
        { "monoMakerInt",  "Bass Mono Intensity", Kind::floating, 0,    100,   1,     0,    "%"   },
    };
}

TEST (WendraxParameters, HostOrderRangesDefaultsAndLabels)
{
    WendraxAudioProcessor proc;
    const auto& params = proc.getParameters();
    ASSERT_EQ (params.size(), 30);

    for (int i = 0; i < 30; ++i)
    {
        const auto& row = hostOrder[i];
        SCOPED_TRACE (row.id);
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, row.id);
        EXPECT_EQ (withId->getVersionHint(), 0);
        EXPECT_EQ (params[i]->getName (100), row.name);
        EXPECT_EQ (params[i]->getLabel(), row.label);
        EXPECT_TRUE (params[i]->isAutomatable());

        if (row.kind == Kind::boolean)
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
        EXPECT_EQ (f->range.interval, row.interval);
        EXPECT_EQ (f->range.skew, 1.0f);
        EXPECT_NEAR (f->get(), row.defaultValue, 1.0e-3f);
        EXPECT_NEAR (f->convertFrom0to1 (params[i]->getDefaultValue()), row.defaultValue, 1.0e-3f);
    }

    // panR's default is the top of its range.
    EXPECT_EQ (proc.parameters.getParameter ("panR")->getDefaultValue(), 1.0f);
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

TEST (WendraxParameters, RawValueCacheFollowsTheBlockReadingOrder)
{
    WendraxAudioProcessor proc;
    const char* const readingOrder[] = {
        "gainL", "gainR", "panL", "panR", "delayL", "delayR", "apFcL", "apFcR", "apPhaseL", "apPhaseR",
        "apQL", "apQR", "apOrder2L", "apOrder2R", "polarityL", "polarityR", "width", "asymmetry",
        "rotation", "trimOut", "midGain", "sideGain", "muteL", "muteR", "muteMid", "muteSide", "mono",
        "bypass", "monoMakerFreq", "monoMakerInt"
    };

    for (int i = 0; i < WendraxAudioProcessor::numParameters; ++i)
    {
        SCOPED_TRACE (readingOrder[i]);
        auto* raw = proc.rawParameterValues[(size_t) i];
        ASSERT_NE (raw, nullptr);
        EXPECT_EQ (raw, proc.parameters.getRawParameterValue (readingOrder[i]));
        // (The frequency defaults pass once through their mapping: equal within its rounding.)
        EXPECT_NEAR (raw->load(), WendraxAudioProcessor::parameterDefaults[i], 1.0e-3f);

        // A host change shows up in real units in the cached value (a bool reads 0 or 1).
        auto* param = proc.parameters.getParameter (readingOrder[i]);
        param->setValueNotifyingHost (1.0f);
        EXPECT_EQ (raw->load(), param->getNormalisableRange().end);
    }
}
