#pragma once

#include "gainpair/settings/PairEditorSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The saved state of the pair: JUCE's binary XML of the parameter tree (root "PARAMETERS",
// one "PARAM" child per parameter) with the attributes "uiScale", "editorWidth", "tooltipsOn",
// "isSpanish" and "meterHold" on the root. Lumora and Tessik share the format and these load
// rules; each processor then takes its own steps after a successful load.
namespace PairState
{
    // The tree's state type and the root tag of a saved state.
    inline constexpr const char* rootTag = "PARAMETERS";

    // The parameter tree (copied under its lock) plus the five settings, in binary XML.
    void write (juce::AudioProcessorValueTreeState& parameters,
                const PairEditorSettings& settings,
                juce::MemoryBlock& destination);

    // Screens and parses a blob handed back by the host. Returns null (and nothing may change)
    // unless it is a screened binary XML whose root tag is "PARAMETERS" in any letter case.
    std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes);

    // Applies the five settings of a parsed state, each only when present (limits and defaults
    // in PairSettings): "uiScale" when finite and within its limits, else its default;
    // "editorWidth" as the integer its text starts with, clamped to its limits (the lower one
    // when there is no number); the three flags true when that integer is not 0.
    void applySettings (const juce::XmlElement& state, PairEditorSettings& settings);

    // Replaces the parameter tree (under its lock) with the parameters of a parsed state, as
    // StateParameters::fromState takes them: the last child naming each parameter, its value
    // read as a number and clamped into the parameter's range (the default when it is not a
    // number a float can hold, or no child names the parameter); every other attribute and
    // child is left out.
    void replaceParameters (const juce::XmlElement& state, juce::AudioProcessorValueTreeState& parameters);

    // parse, then applySettings, then replaceParameters, then the settings note the load (an
    // open editor follows it). False (nothing changed) when the blob is not a state of the pair.
    bool load (const void* data, int sizeInBytes,
               juce::AudioProcessorValueTreeState& parameters,
               PairEditorSettings& settings);

    // The integer a text starts with, as C's atoi reads it (leading white space, an optional
    // sign, digits; 0 when there are none), saturated at the limits of int instead of
    // overflowing.
    int leadingInt (const juce::String& text);
}
