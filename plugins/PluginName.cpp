// The plug-in's name for the accessibility layer, which reads it where a window of the plug-in
// has no title of its own (the view a host embeds). The JUCE modules are built once for every
// plug-in and so know no plug-in's name: each plug-in module sets it when it is loaded.
namespace juce
{
    extern const char* accessiblePluginName;
}

namespace
{
    [[maybe_unused]] const bool named = (juce::accessiblePluginName = JucePlugin_Name, true);
}
