#include "wendrax/processor/WendraxAudioProcessor.h"

#include <cmath>

const char* const WendraxAudioProcessor::parameterIds[numParameters] = {
    "gainL", "gainR", "panL", "panR", "delayL", "delayR", "apFcL", "apFcR", "apPhaseL", "apPhaseR",
    "apQL", "apQR", "apOrder2L", "apOrder2R", "polarityL", "polarityR", "width", "asymmetry",
    "rotation", "trimOut", "midGain", "sideGain", "muteL", "muteR", "muteMid", "muteSide", "mono",
    "bypass", "monoMakerFreq", "monoMakerInt"
};

const float WendraxAudioProcessor::parameterDefaults[numParameters] = {
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f, 1000.0f, 0.0f, 0.0f,
    1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 10.0f, 0.0f
};

namespace
{
    using Range = juce::NormalisableRange<float>;

    // A frequency range with a power-law mapping: normalised x = proportion ^ toExponent,
    // value = start + (end - start) * x ^ fromExponent (single-precision powers).
    Range powerRange (float start, float end, float toExponent, float fromExponent)
    {
        return Range (start, end,
                      [fromExponent] (float s, float e, float x)
                      {
                          return s + (e - s) * std::pow (juce::jlimit (0.0f, 1.0f, x), fromExponent);
                      },
                      [toExponent] (float s, float e, float v)
                      {
                          return std::pow ((juce::jlimit (s, e, v) - s) / (e - s), toExponent);
                      });
    }

    // A float parameter; a null label means no attributes at all.
    std::unique_ptr<juce::AudioParameterFloat> floatParam (const juce::String& id, const juce::String& name,
                                                           Range range, float defaultValue, const char* label)
    {
        if (label == nullptr)
            return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name, range, defaultValue);

        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name, range, defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (label));
    }

    std::unique_ptr<juce::AudioParameterBool> boolParam (const juce::String& id, const juce::String& name)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 0 }, name, false);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout WendraxAudioProcessor::createParameterLayout()
{
    // The all-pass frequency range is one object shared by both channels; half way is about 1 kHz.
    const auto apFcRange = powerRange (1.0f, 20000.0f, 0.2313f, 4.3233895f);
    // The bass-mono frequency: half way is about 500 Hz.
    const auto monoFreqRange = powerRange (10.0f, 4000.0f, 0.3306f, 3.0248034f);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Creation order is the order in which the host lists the parameters: the left channel's
    // eight, the right channel's eight, then the stereo image, mutes, bypass and bass mono.
    for (const juce::String side : { "L", "R" })
    {
        const auto panRange = side == "L" ? Range (0.0f, 100.0f, 0.1f) : Range (-100.0f, 0.0f, 0.1f);

        layout.add (floatParam ("gain" + side, "Gain " + side, Range (-100.0f, 48.0f, 0.1f), 0.0f, "dB"),
                    floatParam ("pan" + side, "Pan " + side, panRange, 0.0f, "%"),
                    floatParam ("delay" + side, "Delay " + side, Range (0.0f, 50.0f, 0.01f), 0.0f, "ms"),
                    floatParam ("apFc" + side, "APF Freq " + side, apFcRange, 1000.0f, "Hz"),
                    floatParam ("apPhase" + side, "APF Phase " + side, Range (0.0f, 180.0f, 0.1f), 0.0f, "deg"),
                    floatParam ("apQ" + side, "APF Q " + side, Range (0.1f, 20.0f, 0.01f), 1.0f, nullptr),
                    boolParam ("apOrder2" + side, "APF 2nd Order " + side),
                    boolParam ("polarity" + side, "Inv Polarity " + side));
    }

    layout.add (floatParam ("width", "Width", Range (0.0f, 500.0f, 0.1f), 100.0f, "%"),
                floatParam ("asymmetry", "Asymmetry", Range (-90.0f, 90.0f, 0.1f), 0.0f, "deg"),
                floatParam ("rotation", "Rotation", Range (-45.0f, 45.0f, 0.1f), 0.0f, "deg"),
                floatParam ("trimOut", "Trim Out", Range (-48.0f, 24.0f, 0.1f), 0.0f, "dB"),
                floatParam ("midGain", "Mid", Range (-48.0f, 24.0f, 0.1f), 0.0f, "dB"),
                floatParam ("sideGain", "Side", Range (-48.0f, 24.0f, 0.1f), 0.0f, "dB"),
                boolParam ("muteL", "Mute L"),
                boolParam ("muteR", "Mute R"),
                boolParam ("muteMid", "Mute Mid"),
                boolParam ("muteSide", "Mute Side"),
                boolParam ("mono", "Mono"),
                boolParam ("bypass", "Bypass"),
                floatParam ("monoMakerFreq", "Bass Mono Freq", monoFreqRange, 10.0f, "Hz"),
                floatParam ("monoMakerInt", "Bass Mono Intensity", Range (0.0f, 100.0f, 1.0f), 0.0f, "%"));

    return layout;
}

void WendraxAudioProcessor::cacheParameterPointers()
{
    for (int i = 0; i < numParameters; ++i)
    {
        rawParameterValues[(size_t) i] = parameters.getRawParameterValue (parameterIds[i]);
        jassert (rawParameterValues[(size_t) i] != nullptr);
    }
}
