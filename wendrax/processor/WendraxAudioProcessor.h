#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Wendrax: the stereo-field processor.
class WendraxAudioProcessor : public juce::AudioProcessor
{
public:
    WendraxAudioProcessor();
    ~WendraxAudioProcessor() override;

    const juce::String getName() const override { return "Wendrax"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.05; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    juce::AudioProcessorValueTreeState parameters;

    // ---- slots, settings and saved state ---------------------------------------
    // Index (0 A, 1 B, 2 C) of the slot whose snapshot the live parameters belong to.
    std::atomic<int> activeSlot { 0 };

    // Analyser window settings, kept here so the saved state carries them.
    std::atomic<int> analyserScopeMode { 0 };            // 0 dots, 1 envelope
    std::atomic<float> analyserZoom { 1.0f };
    std::atomic<float> analyserRelScope { 0.15f };       // seconds
    std::atomic<float> analyserRelCorr { 0.15f };
    std::atomic<float> analyserRelPan { 0.15f };
    std::atomic<bool> analyserCfgOpen { false };
    std::atomic<int> analyserWinX { -1 };                // -1: no saved position
    std::atomic<int> analyserWinY { -1 };
    std::atomic<int> analyserWinW { 0 };                 // 0: no saved size
    std::atomic<int> analyserWinH { 0 };
    std::atomic<bool> analyserSnapToPlugin { true };
    std::atomic<bool> analyserAlwaysOnTop { true };
    std::atomic<bool> analyserOpen { false };
    std::atomic<float> analyserTriangleAlpha { 0.15f };
    std::atomic<float> analyserDotDensity { 1.0f };
    std::atomic<float> analyserInputBright { 0.3f };
    std::atomic<float> analyserOutputBright { 0.88f };

    // Link states of the editor's control pairs: 0 off, 1 linked, -1 inverted.
    std::atomic<int> linkGain { 0 }, linkDelay { 0 }, linkFreq { 0 }, linkPhase { 0 },
                     linkPan { 0 }, linkMidSide { 0 }, linkAsymRot { 0 }, linkQ { 0 },
                     linkOrd { 0 }, linkPol { 0 }, linkMuteL { 0 }, linkMuteSid { 0 };

    // Editor settings.
    std::atomic<int> editorWidth { 380 };
    std::atomic<bool> tooltipsEnabled { false };
    std::atomic<bool> languageSpanish { false };
    std::atomic<bool> meterHold { false };

    // The three parameter snapshots A, B and C. The active one is the live parameter tree
    // itself until the next saveSlot replaces it with a copy. Read or change them only while
    // holding slotLock (or through the operations below, which take it).
    std::array<juce::ValueTree, 3> slots;

    // Serialises every slot operation with the saved-state calls, which the host may make on any
    // thread. The audio thread never takes it.
    juce::CriticalSection slotLock;

    void fillEmptySlots();
    void saveSlot (int index);
    void copyToSlotA();

    // The editor's slot switch: stores the live state into the active slot, makes slot `index`
    // active and installs its tree as the live state, all under slotLock. Answers false (and
    // changes nothing) for an index outside 0..2.
    bool switchToSlot (int index);

    // A deep copy of a slot's tree taken under slotLock (invalid for an empty slot or a bad index).
    juce::ValueTree getSlotCopy (int index);

    // Advanced by every setStateInformation that loads a state. An editor or analyser that keeps
    // settings of its own re-reads them from the processor when this changes, instead of pushing
    // its older values back.
    juce::uint32 getStateGeneration() const noexcept { return stateGeneration.load(); }
    std::atomic<juce::uint32> stateGeneration { 0 };   // written only by setStateInformation

    // ---- signal chain ----------------------------------------------------------
    void cacheParameterPointers();

    // The parameters in the order the block reads them (the order of rawParameterValues).
    enum ParameterIndex
    {
        pGainL, pGainR, pPanL, pPanR, pDelayL, pDelayR, pApFcL, pApFcR, pApPhaseL, pApPhaseR,
        pApQL, pApQR, pApOrder2L, pApOrder2R, pPolarityL, pPolarityR, pWidth, pAsymmetry,
        pRotation, pTrimOut, pMidGain, pSideGain, pMuteL, pMuteR, pMuteMid, pMuteSide, pMono,
        pBypass, pMonoMakerFreq, pMonoMakerInt,
        numParameters
    };

    // Ids and defaults in the same order.
    static const char* const parameterIds[numParameters];
    static const float parameterDefaults[numParameters];

    // Each parameter's atomic raw value (real units; a bool reads 0 or 1), read once per block.
    std::array<std::atomic<float>*, numParameters> rawParameterValues {};

    // ---- meters and analyser rings ----------------------------------------------
    // Called by the block: the input ring at the start of every processed block, the output
    // ring and levels once the block's output (or, while bypassed, its input) is final, and the
    // reset of the running RMS window from prepareToPlay.
    void writeInputRing (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void publishOutput (const float* left, const float* right, int numSamples, bool bypassed) noexcept;
    void resetMetering (bool bypassed) noexcept;

    // Rings of the block's unprocessed input and final output (while bypassed, the input), read
    // by the analyser. A writer position is published with an atomic exchange after the block's
    // frames are stored; it is the index after the newest frame. Readers keep their own read
    // positions, load a position, then read the frames before it. The frames themselves are
    // relaxed atomics: read them with load (std::memory_order_relaxed).
    static constexpr int fifoSize = 16384;
    static constexpr int fifoMask = fifoSize - 1;

    std::atomic<float> outFifo[2][fifoSize] {};
    std::atomic<int> outFifoWrite { 0 };
    std::atomic<float> inFifo[2][fifoSize] {};
    std::atomic<int> inFifoWrite { 0 };

    // Output levels in dBFS: the last block's peak and the RMS over the last measuring window
    // (at least 512 samples). Digital silence reads -99, the floor is -100.
    std::atomic<float> peakDbL { -100.0f }, peakDbR { -100.0f };
    std::atomic<float> rmsDbL { -100.0f }, rmsDbR { -100.0f };

    // The running RMS window; the audio thread's own.
    float sumSquaresL = 0.0f, sumSquaresR = 0.0f;
    int rmsSampleCount = 0;
    bool lastBypass = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendraxAudioProcessor)
};
