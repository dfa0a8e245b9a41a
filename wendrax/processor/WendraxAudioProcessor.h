#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "shared/maths/BlockMeter.h"
#include "wendrax/processor/WendraxDsp.h"
#include "wendrax/processor/WendraxParameters.h"
#include "wendrax/processor/WendraxSettings.h"

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

// Wendrax: the stereo-field processor. Its public face is what the host, the editor and the
// analyser use: the parameter tree, the slot operations, the settings the windows keep here and
// the read side of the meters and rings. The signal chain's state is the audio thread's own.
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

    // Wendrax's own editor once the plug-in's entry point installed it (EditorFactory); programs
    // built without the editor (processor tests, benchmarks) get the framework's generic editor.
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

    //==============================================================================
    // Slots A, B and C. The editor switches and copies slots only through these operations,
    // which serialise themselves with the saved-state calls (the host may make those on any
    // thread). The audio thread never calls them.

    // Every slot that holds no tree gets its own copy of the live parameter state.
    void fillEmptySlots();
    // Slot `index` (0..2) takes a copy of the live parameter state; another index does nothing.
    void saveSlot (int index);
    // Slot A takes a copy of the live parameter state, unless A is the live slot.
    void copyToSlotA();

    // Stores the live state into the active slot, reading which one that is under the same lock,
    // so that a state load on another thread cannot come between the two (the editor's last save).
    void saveActiveSlot();

    // The editor's slot switch: stores the live state into the active slot, makes slot `index`
    // active and installs its tree as the live state. Answers false (and changes nothing) for
    // an index outside 0..2 or a slot that holds no tree.
    bool switchToSlot (int index);

    // A deep copy of a slot's tree (invalid for an empty slot or a bad index); for the live
    // slot, a copy of the live parameter state.
    juce::ValueTree getSlotCopy (int index);

    // The slot (0 A, 1 B, 2 C) whose snapshot the live parameters belong to.
    int getActiveSlot() const noexcept { return activeSlot.load(); }

    // Advanced by every setStateInformation that loads a state. An editor or analyser that keeps
    // settings of its own re-reads them from the processor when this changes, instead of pushing
    // its older values back.
    juce::uint32 getStateGeneration() const noexcept { return stateGeneration.load(); }

    // True while a whole state is being installed: a host load (setStateInformation, on any
    // thread) or a slot switch. Its parameter values belong together, so an editor must not
    // carry the changes it sees then over to linked controls. A load advances the state
    // generation before this falls again.
    bool isInstallingState() const noexcept { return stateInstalls.load() > 0; }

    // A parameter's live raw value (real units; a toggle reads 0 or 1) by its index in
    // WendraxParameters: how the editor reads the parameters it follows.
    float getParameterValue (WendraxParameters::Index index) const noexcept
    {
        const auto* raw = rawParameterValues[(size_t) index];
        return raw != nullptr ? raw->load() : 0.0f;
    }

    //==============================================================================
    // Output meters and analyser rings, written by the audio thread once per block.

    // Output level of channel 0 (left) or 1 (right) in dBFS: the last block's peak and the RMS
    // over the last measuring window (at least 512 samples). Digital silence reads -99, the
    // floor is -100. The four levels are published one by one, not as a set.
    float getPeakDb (int channel) const noexcept;
    float getRmsDb (int channel) const noexcept;

    // Rings of the block's unprocessed input and final output (while bypassed, the input), read
    // by the analyser.
    static constexpr int fifoSize = 16384;
    static constexpr int fifoMask = fifoSize - 1;

private:
    // Running frame counts of a ring, which never wrap (a write position does every 16384
    // frames, so it cannot tell a reader how far behind it is).
    struct FrameCount
    {
        std::atomic<juce::uint64> started { 0 };   // raised before a block's frames are stored
        std::atomic<juce::uint64> stored { 0 };    // published after them

        // Before a block's frames are stored: raises `started` (the release fence keeps the
        // frame stores after it) and answers the count to publish once they are.
        juce::uint64 announce (int numFrames) noexcept
        {
            const auto total = stored.load (std::memory_order_relaxed) + (juce::uint64) numFrames;
            started.store (total, std::memory_order_relaxed);
            std::atomic_thread_fence (std::memory_order_release);
            return total;
        }

        void publish (juce::uint64 total) noexcept { stored.store (total, std::memory_order_release); }
    };

public:
    // The read side of one ring. The write position is published after the block's frames are
    // stored; it is the index after the newest frame. Readers keep their own read positions,
    // load the write position, then read the frames before it.
    //
    // The running counts tell a reader how many frames were ever written: framesStored() & fifoMask
    // is the write position. A reader that loads framesStored(), copies frames before it and then,
    // after an acquire fence, loads framesStarted() knows that every copied frame older than
    // framesStarted() - fifoSize may have been overwritten during the copy.
    class RingReader
    {
    public:
        int writePosition() const noexcept { return position->load (std::memory_order_acquire); }

        juce::uint64 framesStored() const noexcept { return counts->stored.load (std::memory_order_acquire); }
        juce::uint64 framesStarted() const noexcept { return counts->started.load (std::memory_order_relaxed); }

        // Frame `index` (taken modulo the ring size) of channel 0 or 1.
        float frame (int channel, int index) const noexcept
        {
            return frames[channel & 1][index & fifoMask].load (std::memory_order_relaxed);
        }

    private:
        friend class WendraxAudioProcessor;
        RingReader (const std::atomic<float> (&f)[2][fifoSize], const std::atomic<int>& p, const FrameCount& c) noexcept
            : frames (f), position (&p), counts (&c) {}

        const std::atomic<float> (*frames)[fifoSize];
        const std::atomic<int>* position;
        const FrameCount* counts;
    };

    RingReader getInputRing() const noexcept { return { inFifo, inFifoWrite, inFifoCount }; }
    RingReader getOutputRing() const noexcept { return { outFifo, outFifoWrite, outFifoCount }; }

    //==============================================================================
    // The parameter tree ("Parameters") of the 30 parameters; editors attach their controls to it.
    juce::AudioProcessorValueTreeState parameters;

private:
    // Index (0 A, 1 B, 2 C) of the slot whose snapshot the live parameters belong to.
    std::atomic<int> activeSlot { 0 };

public:
    // Settings the editor and the analyser window own, kept here so that the saved state
    // carries them and a newly opened window finds them; keys, defaults and limits are in
    // WendraxSettings. Written and read on the message thread; the audio thread never touches
    // them.

    // Analyser window settings.
    std::atomic<int> analyserScopeMode { WendraxSettings::analyserScopeMode.defaultValue };
    std::atomic<float> analyserZoom { (float) WendraxSettings::analyserZoom.defaultValue };
    std::atomic<float> analyserRelScope { (float) WendraxSettings::analyserRelScope.defaultValue };
    std::atomic<float> analyserRelCorr { (float) WendraxSettings::analyserRelCorr.defaultValue };
    std::atomic<float> analyserRelPan { (float) WendraxSettings::analyserRelPan.defaultValue };
    std::atomic<bool> analyserCfgOpen { WendraxSettings::analyserCfgOpen.defaultValue };
    std::atomic<int> analyserWinX { WendraxSettings::analyserWinX.defaultValue };
    std::atomic<int> analyserWinY { WendraxSettings::analyserWinY.defaultValue };
    std::atomic<int> analyserWinW { WendraxSettings::analyserWinW.defaultValue };
    std::atomic<int> analyserWinH { WendraxSettings::analyserWinH.defaultValue };
    std::atomic<bool> analyserSnapToPlugin { WendraxSettings::analyserSnapToPlugin.defaultValue };
    std::atomic<bool> analyserAlwaysOnTop { WendraxSettings::analyserAlwaysOnTop.defaultValue };
    std::atomic<bool> analyserOpen { WendraxSettings::analyserOpen.defaultValue };
    std::atomic<float> analyserTriangleAlpha { (float) WendraxSettings::analyserTriangleAlpha.defaultValue };
    std::atomic<float> analyserDotDensity { (float) WendraxSettings::analyserDotDensity.defaultValue };
    std::atomic<float> analyserInputBright { (float) WendraxSettings::analyserInputBright.defaultValue };
    std::atomic<float> analyserOutputBright { (float) WendraxSettings::analyserOutputBright.defaultValue };

    // Link states of the editor's control pairs.
    std::atomic<int> linkGain { WendraxSettings::linkGain.defaultValue };
    std::atomic<int> linkDelay { WendraxSettings::linkDelay.defaultValue };
    std::atomic<int> linkFreq { WendraxSettings::linkFreq.defaultValue };
    std::atomic<int> linkPhase { WendraxSettings::linkPhase.defaultValue };
    std::atomic<int> linkPan { WendraxSettings::linkPan.defaultValue };
    std::atomic<int> linkMidSide { WendraxSettings::linkMidSide.defaultValue };
    std::atomic<int> linkAsymRot { WendraxSettings::linkAsymRot.defaultValue };
    std::atomic<int> linkQ { WendraxSettings::linkQ.defaultValue };
    std::atomic<int> linkOrd { WendraxSettings::linkOrd.defaultValue };
    std::atomic<int> linkPol { WendraxSettings::linkPol.defaultValue };
    std::atomic<int> linkMuteL { WendraxSettings::linkMuteL.defaultValue };
    std::atomic<int> linkMuteSid { WendraxSettings::linkMuteSid.defaultValue };

    // Editor settings.
    std::atomic<int> editorWidth { WendraxSettings::editorWidth.defaultValue };
    std::atomic<bool> tooltipsEnabled { WendraxSettings::tooltipsEnabled.defaultValue };
    std::atomic<bool> languageSpanish { WendraxSettings::languageSpanish.defaultValue };
    std::atomic<bool> meterHold { WendraxSettings::meterHold.defaultValue };

private:
    // The three parameter snapshots A, B and C. The active one is the live parameter tree
    // itself until the next saveSlot replaces it with a copy. Read or change them only while
    // holding slotLock.
    std::array<juce::ValueTree, 3> slots;

    // Serialises every slot operation with the saved-state calls. The audio thread never takes it.
    juce::CriticalSection slotLock;

    std::atomic<juce::uint32> stateGeneration { 0 };   // written only by setStateInformation

    // Raised around each state installation (several may overlap on different threads).
    std::atomic<int> stateInstalls { 0 };
    struct ScopedStateInstall;

    // ---- signal chain --------------------------------------------------------------
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void cacheParameterPointers();

    // Each parameter's atomic raw value (real units; a bool reads 0 or 1), read once per block,
    // by its index in WendraxParameters.
    std::array<std::atomic<float>*, WendraxParameters::count> rawParameterValues {};

    // Delay lines: a power-of-two length, the next write index of each, delays in samples.
    std::vector<float> delayLineL, delayLineR;
    int delayMask = 0, delayWritePosL = 0, delayWritePosR = 0;
    juce::SmoothedValue<float> delaySmootherL, delaySmootherR;

    // All-pass state per channel (0 left, 1 right) and stage: first order {x1, y1},
    // second order {x1, x2, y1, y2}.
    double allpass1State[2][8][2] {};
    double allpass2State[2][8][4] {};

    // Bass-mono crossover: per section (stage 1, stage 2) the transposed-direct-form-II
    // states {s1, s2}, each for the four lanes low L, low R, high L, high R. The coefficients
    // are shared by both stages and both channels; the design's frequency and rate (-1: none).
    double crossoverState[2][2][4] {};
    WendraxDsp::Biquad lowpassCoeffs, highpassCoeffs;
    float lastMonoFreq = -1.0f, lastMonoSampleRate = -1.0f;
    int crossoverCheckCounter = 0;

    juce::SmoothedValue<float> monoIntensitySmoother, monoFreqSmoother, gainSmootherL, gainSmootherR,
                               widthSmoother, midGainSmoother, sideGainSmoother, trimSmoother,
                               asymmetrySmoother, rotationSmoother;

    double currentSampleRate = 44100.0;

    // The chain runs in a wide-vector (AVX2) build of the same code when the processor has
    // it; both give the same output to the bit. The switch is process-wide.
    static void allowWideVectors (bool allowed) noexcept;
    static bool wideVectorsInUse() noexcept;

    // ---- meters and analyser rings ----------------------------------------------
    // Called by the block: the input ring at the start of every processed block, the output
    // ring and levels once the block's output (or, while bypassed, its input) is final, and the
    // reset of the running RMS window from prepareToPlay.
    void writeInputRing (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void publishOutput (const float* left, const float* right, int numSamples, bool bypassed) noexcept;
    void resetMetering (bool bypassed) noexcept;

    // The frames are relaxed atomics, so that the analyser's reads are race-free; the positions
    // and levels are published with release stores.
    std::atomic<float> outFifo[2][fifoSize] {};
    std::atomic<int> outFifoWrite { 0 };
    std::atomic<float> inFifo[2][fifoSize] {};
    std::atomic<int> inFifoWrite { 0 };

    FrameCount outFifoCount, inFifoCount;

    std::atomic<float> peakDbL { -100.0f }, peakDbR { -100.0f };
    std::atomic<float> rmsDbL { -100.0f }, rmsDbR { -100.0f };

    // The levels of each output channel, RMS over at least 512 samples; digital silence reads
    // -99 dB. The audio thread's own.
    BlockMeter meterL { 512, -99.0f }, meterR { 512, -99.0f };
    bool lastBypass = false;

    // ---- signal chain: private helpers -------------------------------------------
    void readParameters (float* values) const noexcept;
    void setBlockTargets (const float* values) noexcept;
    void runChain (float* left, float* right, int numSamples, const float* values) noexcept;
    void clearNonFiniteState (int numSamples) noexcept;

    // The per-sample chain (WendraxChain.cpp), which works on the state above.
    struct Chain;

    // Tests switch the wide-vector build off to compare the two builds.
    friend struct WendraxChainTestAccess;

    bool chainPrepared = false;   // false until the first prepareToPlay: blocks pass untouched

    // A value computed from a few floats, kept until one of them changes (compared bit for
    // bit, so a kept value is exactly what a new computation would give).
    template <typename T, std::size_t N>
    struct Memo
    {
        std::array<float, N> inputs {};
        bool valid = false;
        T value {};

        template <typename Compute>
        const T& get (const std::array<float, N>& in, Compute&& compute) noexcept
        {
            if (! valid || std::memcmp (in.data(), inputs.data(), sizeof (inputs)) != 0)
            {
                inputs = in;
                value = compute();
                valid = true;
            }
            return value;
        }
    };

    Memo<float, 1> gainMemoL, gainMemoR, midGainMemo, sideGainMemo, trimMemo, widthFactorMemo;
    Memo<WendraxDsp::SineCosine, 1> panMemoL, panMemoR, rotationMemo;
    Memo<WendraxDsp::AllpassDesign, 2> allpassMemoL, allpassMemoR;
    Memo<WendraxDsp::ChainPlan, 15> chainPlanMemo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendraxAudioProcessor)
};
