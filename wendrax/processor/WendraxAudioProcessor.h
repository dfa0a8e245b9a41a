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

    // ---- meters and analyser rings ----------------------------------------------
    // Called by the block: the input ring at the start of every processed block, the output
    // ring and levels once the block's output (or, while bypassed, its input) is final, and the
    // reset of the running RMS window from prepareToPlay.
    void writeInputRing (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void publishOutput (const float* left, const float* right, int numSamples, bool bypassed) noexcept;
    void resetMetering (bool bypassed) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendraxAudioProcessor)
};
