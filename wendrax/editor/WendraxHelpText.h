#pragma once

#include <juce_core/juce_core.h>

// Wendrax's help texts for its HelpPanel: paragraphs separated by one empty line, each text
// ending with a line break.
namespace WendraxHelpText
{
    juce::String english();
    juce::String spanish();
}
