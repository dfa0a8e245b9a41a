/*
 * Supplies the dB text formatter and the Link ID and bypass parameter factories that both plug-ins
 * add to their parameter layouts.
 */
#include "gainpair/settings/PairParameters.h"

#include "gainpair/settings/LinkId.h"

juce::String dbValueToText (float valueDb, int)
{
    return juce::String (valueDb, 1) + " dB";
}

std::unique_ptr<juce::AudioParameterInt> createLinkIdParameter()
{
    // The default is LinkId::min, so a new parameter starts on the lowest ID.
    return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "linkID", 0 }, "Link ID",
                                                      LinkId::min, LinkId::max, LinkId::min);
}

std::unique_ptr<juce::AudioParameterBool> createBypassParameter()
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 0 }, "Bypass", false);
}
