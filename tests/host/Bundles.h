#pragma once

// The three bundles and what a host must see of each: one row per plug-in, used by every
// host-level test that applies to all three.
#include "common/BusLayoutRules.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <ostream>
#include <vector>

// Words 0 and 1 of the class IDs (words 2 and 3 are the manufacturer and plug-in codes).
inline constexpr juce::uint32 classIdWord0 = 0xABCDEF01, componentWord1 = 0x9182FAEB, controllerWord1 = 0x1234ABCD;

struct BundleCase
{
    const char* name;
    const char* bundlePath;   // the module binary inside the bundle

    // Identity: codes, sub-categories, factory URL and e-mail, and a class ID of another
    // module that this one must not create.
    juce::uint32 manufacturer, pluginCode;
    const char* subCategories, *url, *email;
    std::array<juce::uint32, 4> foreignCid;

    // Its column of the bus-layout rules.
    bool BusLayoutRules::Rule::* acceptsLayout;

    // The size its own editor opens at (the framework's generic editor has another).
    int editorWidth, editorHeight;

    // Its own parameters in host order, and some value texts.
    struct Parameter { const char* id; const char* name; const char* label; double defaultNormalised; };
    std::vector<Parameter> parameters;

    struct Text { int index; float normalised; const char* text; };
    std::vector<Text> texts;
};

const std::vector<BundleCase>& bundles();

inline void PrintTo (const BundleCase& b, std::ostream* os) { *os << b.name; }
