// The pair's saved state as a host hands it back, loaded by a Lumora and by a Tessik.
#include "FuzzSupport.h"

#include "common/LinkTestEnvironment.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"
#include "gainpair/settings/PairState.h"
#include "gainpair/tessik/TessikAudioProcessor.h"
#include "shared/state/StateXml.h"

#include <limits>

// Inputs reach one byte beyond the largest blob the screen takes.
static_assert (KV_FUZZ_MAX_LEN > StateXml::maxBlobBytes);

namespace
{
    bool sameSettings (const PairEditorSettings& a, const PairEditorSettings& b)
    {
        return a.uiScale.load() == b.uiScale.load() && a.editorWidth.load() == b.editorWidth.load()
            && a.tooltipsOn.load() == b.tooltipsOn.load() && a.isSpanish.load() == b.isSpanish.load()
            && a.meterHold.load() == b.meterHold.load();
    }

    // Two instances of one plug-in for the whole run (a new one per input would cost most of the
    // time). Every input meets the first one in its initial state, which sets every parameter
    // and setting anew.
    template <typename Processor>
    struct Pair
    {
        Pair() { processor.prepareToPlay (48000.0, 64); }

        // A refused state changes nothing; a taken one runs every parameter at what the state
        // says of it and saves a state that the other instance takes, to the same parameter
        // values and settings. Either way the processor keeps processing within its range.
        void load (const std::uint8_t* data, std::size_t size, float maxGain)
        {
            if (changed)
                processor.setStateInformation (initial.getData(), (int) initial.getSize());

            processor.setStateInformation (data, (int) size);
            const auto state = PairState::parse (data, (int) size);
            changed = state != nullptr;

            if (! changed)
            {
                fuzz::check (fuzz::saveState (processor) == initial, "a refused state changed something");
            }
            else
            {
                fuzz::check (fuzz::runsAsWritten (processor, state.get(), [] (const juce::XmlElement&) { return true; }, "loaded"),
                             "a parameter does not run at what the state says");

                const auto saved = fuzz::saveState (processor);
                fuzz::check (PairState::parse (saved.getData(), (int) saved.getSize()) != nullptr,
                             "the state saved after a load is refused");
                reload.setStateInformation (saved.getData(), (int) saved.getSize());
                fuzz::check (fuzz::runTheSameParameters (processor, reload), "what runs after a load is not what it saves");
                fuzz::check (sameSettings (processor, reload), "the settings after a load are not what it saves");
            }

            fuzz::check (fuzz::processesFinite (processor, 0.5f, maxGain), "the processor puts out more than its range allows");
        }

        // A taken state is undone by loading the initial state again before the next input.
        Processor processor, reload;
        const juce::MemoryBlock initial = fuzz::saveState (processor);
        bool changed = false;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::initialiseJuce();
    // The link of a private folder and record names, so that no instance of the user's meets these.
    static const ScopedLinkTestEnvironment link;
    static Pair<LumoraAudioProcessor> lumora;
    static Pair<TessikAudioProcessor> tessik;

    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    lumora.load (data, size, 252.0f);   // +48 dB at most
    tessik.load (data, size, 1001.0f);  // +60 dB at most
    return 0;
}
