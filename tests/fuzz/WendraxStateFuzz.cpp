// Wendrax's saved state as a host hands it back: any bytes at all.
#include "FuzzSupport.h"

#include "shared/state/StateXml.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <limits>

// Inputs reach one byte beyond the largest blob the screen takes.
static_assert (KV_FUZZ_MAX_LEN > StateXml::maxBlobBytes);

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

    // A child that carries a slot index is never a parameter.
    bool countsAsParameter (const juce::XmlElement& child) { return ! child.hasAttribute ("_slotIndex"); }

    // Where a taken state keeps the parameters of slot `index`: the first parameter tree among
    // the root's children whose "_slotIndex" is that index as a whole number; the root itself
    // for the active slot when there is none; nothing for another slot (which then keeps the
    // defaults every input starts with).
    const juce::XmlElement* parametersOfSlot (const juce::XmlElement& state, int index)
    {
        for (auto* child : state.getChildIterator())
        {
            const auto text = child->getStringAttribute ("_slotIndex");
            if (child->getTagName().equalsIgnoreCase ("Parameters") && child->hasAttribute ("_slotIndex")
                && ! text.containsAnyOf (".eE") && fuzz::decimalMeaning (text) == (double) index)
                return child;
        }

        const auto active = fuzz::decimalMeaning (state.getStringAttribute ("activeSlot"));
        return (int) juce::jlimit (0.0, 2.0, active.value_or (0.0)) == index ? &state : nullptr;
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

        // Every slot runs at what the state says of it: the live one now, each other one once
        // the editor switches to it.
        const auto state = StateXml::parseBinary (data, (int) size);
        fuzz::check (state != nullptr, "a taken state does not parse");
        const int active = processor.getActiveSlot();
        fuzz::check (fuzz::runsAsWritten (processor, parametersOfSlot (*state, active), countsAsParameter, "live slot"),
                     "a parameter does not run at what the state says");

        for (int slot = 0; slot < 3; ++slot)
        {
            if (slot == active)
                continue;
            fuzz::check (processor.switchToSlot (slot), "a slot is empty after a load");
            fuzz::check (fuzz::runsAsWritten (processor, parametersOfSlot (*state, slot), countsAsParameter, "another slot"),
                         "a parameter of another slot does not run at what the state says");
        }
    }

    fuzz::check (fuzz::processesFinite (processor, 0.5f, std::numeric_limits<float>::infinity()),
                 "the processor puts out what is not a finite number");
    return 0;
}
