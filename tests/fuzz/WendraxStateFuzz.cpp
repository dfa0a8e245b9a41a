// Wendrax's saved state as a host hands it back: any bytes at all.
#include "FuzzSupport.h"

#include "wendrax/processor/WendraxAudioProcessor.h"

#include <limits>

namespace
{
    // A state the processor saved without its live parameter tree (the root's own children,
    // into which the tree writes values only as they change, and the active slot's copy of
    // them): the settings on the root and the other slots.
    std::unique_ptr<juce::XmlElement> settingsAndSlots (const juce::MemoryBlock& state)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        fuzz::check (xml != nullptr, "a saved state is not XML");
        const auto active = xml->getStringAttribute ("activeSlot");

        for (int i = xml->getNumChildElements(); --i >= 0;)
        {
            const auto* child = xml->getChildElement (i);
            if (! child->hasAttribute ("_slotIndex") || child->getStringAttribute ("_slotIndex") == active)
                xml->removeChildElement (xml->getChildElement (i), true);
        }

        return xml;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::initialiseJuce();

    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    // Two instances for the whole run (a new one per input would cost most of the time). Every
    // input meets the first one in its initial state: a taken state is undone by loading that
    // initial state again, which sets every parameter, setting and slot anew.
    static WendraxAudioProcessor processor, reload;
    static const auto initial = [] { processor.prepareToPlay (48000.0, 64); return fuzz::saveState (processor); }();
    static bool changed = false;

    if (changed)
        processor.setStateInformation (initial.getData(), (int) initial.getSize());

    const auto generation = processor.getStateGeneration();
    processor.setStateInformation (data, (int) size);
    changed = processor.getStateGeneration() != generation;

    if (! changed)
    {
        fuzz::check (fuzz::saveState (processor) == initial, "a refused state changed something");
    }
    else
    {
        // What the processor saves after a load, another instance loads, to the same parameter
        // values, settings and slots.
        const auto saved = fuzz::saveState (processor);
        const auto reloads = reload.getStateGeneration();
        reload.setStateInformation (saved.getData(), (int) saved.getSize());
        fuzz::check (reload.getStateGeneration() != reloads, "the state saved after a load is refused");
        fuzz::check (fuzz::runTheSameParameters (processor, reload), "what runs after a load is not what it saves");
        fuzz::check (settingsAndSlots (saved)->isEquivalentTo (settingsAndSlots (fuzz::saveState (reload)).get(), false),
                     "the settings or slots after a load are not what it saves");
    }

    fuzz::check (fuzz::processesFinite (processor, 0.5f, std::numeric_limits<float>::infinity()),
                 "the processor puts out what is not a finite number");
    return 0;
}
