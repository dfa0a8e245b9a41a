#pragma once

#include "gainpair/link/DbSmoother.h"
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/PairState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A Lumora instance's role on its Link ID.
enum class LinkRole : int
{
    alone = 0,     // at most one live Lumora on the Link ID: publishes
    waiting = 1,   // several, none claimed master: publishes nothing
    slave = 2,     // several, another one is master: follows it
    master = 3     // several, this one is master: publishes
};

// The first stage of the gain pair: meters its input, applies a smoothed gain in dB and, while
// it leads its Link ID, publishes gain and bypass into the link record on every block.
// The editor-owned settings (editorWidth, tooltipsOn, isSpanish, uiScale, meterHold) come
// from PairEditorSettings and are saved with the state.
class LumoraAudioProcessor : public juce::AudioProcessor,
                             public PairEditorSettings,
                             private juce::Timer
{
public:
    LumoraAudioProcessor();
    ~LumoraAudioProcessor() override;

    const juce::String getName() const override { return "Lumora"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    // The host's own bypass switch: the audio passes unchanged, and the link is told so.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.15; }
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

    // Parameter values as the processor reads them (raw values; safe defaults when missing).
    float getGainDb() const noexcept;
    int getLinkId() const noexcept;
    bool isBypassed() const noexcept;

    // Called by the editor when the user claims this instance as master; the timer acts on it.
    void requestMasterClaim() noexcept { masterClaimRequested = true; }

    // The record's compensation read-out for the editor: finite, within -60..+60 dB (0 while
    // unmapped or when the record holds no number).
    float getTotalAppliedDb() const noexcept;

    // The 100 ms link tick; public so that tests and tools can drive it by hand.
    void timerCallback() override;

    juce::AudioProcessorValueTreeState parameters;

private:
    std::atomic<float>* gainParam = nullptr;
    std::atomic<float>* linkIdParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;

public:
    GainLinkChannel link;

    std::atomic<int> currentLinkId { -1 };
    std::atomic<int> pendingLinkId { -1 };

    DbSmoother gainSmoother;

    std::atomic<float> peakDb { -60.0f };
    std::atomic<float> rmsDb { -60.0f };

private:
    float rmsSum = 0.0f;   // audio thread only
    int rmsCount = 0;      // audio thread only

public:
    std::atomic<float> displayGainDb { 0.0f };
    std::atomic<LinkRole> linkRole { LinkRole::alone };
    std::atomic<char> instanceLetter { 0 };
    std::atomic<bool> multipleInstances { false };
    std::atomic<int> liveInstanceCount { 0 };
    std::atomic<bool> masterClaimRequested { false };

    const juce::String& getInstanceId() const noexcept { return instanceId; }

private:
    int tickCounter = 0;
    int slaveSyncTicks = 0;
    juce::String instanceId;

    // Set by a state load: the next tick recounts before it decides the role.
    std::atomic<bool> recountRequested { false };

    static constexpr int timerPeriodMs = 100;
    static constexpr int recountEveryTicks = 5;
    static constexpr int heartbeatEveryTicks = 20;
    static constexpr int slaveSyncAfterTicks = 5;
    static constexpr float gainSyncThresholdDb = 0.05f;

    void runBlock (juce::AudioBuffer<float>&, bool hostBypassed) noexcept;
    void publishByRole (float gainDb, bool bypassed) noexcept;

    void switchLinkId (int newId);
    void claimMaster();
    void releaseMasterClaim();
    void updateLinkRole (int liveCount);
    void syncFromMaster();
    void recount();
    bool leads() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumoraAudioProcessor)
};
