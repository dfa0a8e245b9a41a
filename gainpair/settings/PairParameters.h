#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Parameter pieces both plug-ins of the pair declare the same way.

// A gain in dB as the host shows it: one decimal place and " dB" (6 reads "6.0 dB").
juce::String dbValueToText (float valueDb, int maximumStringLength);

// "linkID": "Link ID", integer 1 to 50 (LinkId.h), default 1.
std::unique_ptr<juce::AudioParameterInt> createLinkIdParameter();

// "bypass": "Bypass", off by default. An ordinary parameter: not declared as the host's bypass.
std::unique_ptr<juce::AudioParameterBool> createBypassParameter();
