#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "wendrax/processor/WendraxDsp.h"

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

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
    void fillEmptySlots();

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
    // it; both give the same output to the bit. Tests and benchmarks can switch it off.
    static void allowWideVectors (bool allowed) noexcept;
    static bool wideVectorsInUse() noexcept;

    // ---- meters and analyser rings ----------------------------------------------
    // Called by the block: the input ring at the start of every processed block, the output
    // ring and levels once the block's output (or, while bypassed, its input) is final, and the
    // reset of the running RMS window from prepareToPlay.
    void writeInputRing (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void publishOutput (const float* left, const float* right, int numSamples, bool bypassed) noexcept;
    void resetMetering (bool bypassed) noexcept;

private:
    // ---- signal chain: private helpers -------------------------------------------
    void readParameters (float* values) const noexcept;
    void setBlockTargets (const float* values) noexcept;
    void runChain (float* left, float* right, int numSamples, const float* values) noexcept;
    void clearNonFiniteState (int numSamples) noexcept;

    bool chainPrepared = false;   // false until the first prepareToPlay: blocks pass untouched

    // A value computed from a few floats, kept until one of them changes (compared bit for
    // bit, so a kept value is exactly what a new computation would give).
    template <typename T, int N>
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
