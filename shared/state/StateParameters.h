#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The parameter values in a saved state reach the parameter tree only through a tree built
// here, never as the state's own text: JUCE's parameter tree would read that text with JUCE's
// number reader, which reads some texts as other numbers than our screening does (so that
// "0e400" ran at the top of the range), and it would keep whatever else the state carries and
// write it back with every later save.
namespace StateParameters
{
    // A tree of the parameter tree's type holding exactly one "PARAM" child for each parameter
    // of `parameters`, in the order the parameter tree keeps them itself (by id), with its "id"
    // and its "value" as a number: the number the last child of `state` that names the
    // parameter by "id" (any tag) carries as "value" (StateXml::parseFiniteDouble), clamped
    // into the parameter's range; the parameter's default when no child names it or that value
    // is not a number a float can hold. The parameter itself then snaps it to its steps.
    // Children for which `isParameter` answers false are passed over; nothing else of `state`
    // is taken.
    juce::ValueTree fromState (juce::AudioProcessorValueTreeState& parameters,
                               const juce::XmlElement& state,
                               const std::function<bool (const juce::XmlElement&)>& isParameter = {});
}
