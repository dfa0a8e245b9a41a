#include "wendrax/processor/WendraxAudioProcessor.h"

#include "shared/plugin/ParameterText.h"

#include <cmath>

namespace
{
    using Range = juce::NormalisableRange<float>;
    using WendraxParameters::Row;

    // The range of a row: linear with its step, or a power-law frequency mapping without one
    // (normalised x = proportion ^ toExponent, value = start + (end - start) * x ^ fromExponent).
    Range rangeOf (const Row& row)
    {
        if (row.mapping.isLinear())
            return Range (row.start, row.end, row.step);

        const float toExponent = row.mapping.toExponent, fromExponent = row.mapping.fromExponent;
        return Range (row.start, row.end,
                      [fromExponent] (float s, float e, float x)
                      {
                          return s + (e - s) * std::pow (juce::jlimit (0.0f, 1.0f, x), fromExponent);
                      },
                      [toExponent] (float s, float e, float v)
                      {
                          return std::pow ((juce::jlimit (s, e, v) - s) / (e - s), toExponent);
                      });
    }

    // The host sees the framework's own texts: a float parameter carries its unit (none at all
    // without one) and reads a text with our number reader, a toggle default attributes.
    std::unique_ptr<juce::RangedAudioParameter> createParameter (const Row& row)
    {
        const juce::ParameterID id { row.id, 0 };

        if (row.kind == WendraxParameters::Kind::toggle)
            return std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue > 0.5f);

        auto attributes = juce::AudioParameterFloatAttributes().withValueFromStringFunction (floatParameterFromText);
        if (row.unit != nullptr)
            attributes = attributes.withLabel (row.unit);

        return std::make_unique<juce::AudioParameterFloat> (id, row.name, rangeOf (row), row.defaultValue, attributes);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout WendraxAudioProcessor::createParameterLayout()
{
    // Creation order is the order in which the host lists the parameters.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& row : WendraxParameters::rows)
        layout.add (createParameter (row));

    return layout;
}

void WendraxAudioProcessor::cacheParameterPointers()
{
    for (int i = 0; i < WendraxParameters::count; ++i)
    {
        rawParameterValues[(size_t) i] = parameters.getRawParameterValue (WendraxParameters::rows[i].id);
        jassert (rawParameterValues[(size_t) i] != nullptr);
    }
}
