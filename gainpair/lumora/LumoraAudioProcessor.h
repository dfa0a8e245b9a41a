#pragma once

#include "gainpair/link/DbSmoother.h"
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/settings/PairParameters.h"
#include "gainpair/settings/PairState.h"
#include "shared/maths/BlockMeter.h"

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
// from PairEditorSettings and are saved with the state; the editor reads the rest through
// the functions below and asks for a master claim, and the link's work stays private.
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

    // The plug-in's entry point installs its editor (EditorFactory); without one the generic
    // editor opens.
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
    // What the editor reads and asks for. Everything here may be called on the message thread
    // while audio runs; the values are single atomic words written by the audio thread or the
    // link timer.

    // Parameter values as the processor reads them (raw values; safe defaults when missing).
    float getGainDb() const noexcept;
    int getLinkId() const noexcept;
    bool isBypassed() const noexcept;

    // The host's own bypass switch (JUCE's VST3 wrapper adds it beside "bypass"): engaged while
    // the host's last block went through processBlockBypassed.
    bool isHostBypassed() const noexcept { return hostBypassOn.load(); }

    // The Link ID in use, and a switch the linkID parameter asked for that the timer has not
    // made yet (-1: none).
    int getCurrentLinkId() const noexcept { return currentLinkId.load(); }
    int getPendingLinkId() const noexcept { return pendingLinkId.load(); }

    // The instance's role on its Link ID, whether other live Lumora instances share it (the
    // editor shows the role badge and the letter only then), and the instance's letter
    // ('A'..'Z', 0 before it has one).
    LinkRole getLinkRole() const noexcept { return linkRole.load(); }
    bool hasMultipleInstances() const noexcept { return multipleInstances.load(); }
    char getInstanceLetter() const noexcept { return instanceLetter.load(); }

    // The gain as received: the own gain, or the master's while a slave sees a fresh record.
    float getDisplayGainDb() const noexcept { return displayGainDb.load(); }

    // The compensation the partner Tessik applies, from the link record: finite, within
    // -60..+60 dB (0 while unmapped or when the record holds no number).
    float getTotalAppliedDb() const noexcept;

    // Input levels in dB (floor -100): the last block's peak and the RMS over at least 512
    // sample values.
    float getPeakDb() const noexcept { return peakDb.load(); }
    float getRmsDb() const noexcept { return rmsDb.load(); }

    // The user claims this instance as master; the next timer tick acts on it.
    void requestMasterClaim() noexcept { masterClaimRequested = true; }

    // The parameter tree ("PARAMETERS"): "gain", "linkID" and "bypass".
    juce::AudioProcessorValueTreeState parameters;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The 100 ms link tick on the message thread.
    void timerCallback() override;

    // Tests drive the link timer by hand.
    friend struct LinkTimerTestAccess;

    std::atomic<float>* gainParam = nullptr;
    std::atomic<float>* linkIdParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;

    GainLinkChannel link;

    std::atomic<int> currentLinkId { -1 };
    std::atomic<int> pendingLinkId { -1 };

    DbSmoother gainSmoother;

    std::atomic<float> peakDb { -60.0f };
    std::atomic<float> rmsDb { -60.0f };

    BlockMeter inputMeter { 512, Decibels::floorDb };   // audio thread only

    std::atomic<bool> hostBypassOn { false };
    std::atomic<float> displayGainDb { 0.0f };
    std::atomic<LinkRole> linkRole { LinkRole::alone };
    std::atomic<char> instanceLetter { 0 };
    std::atomic<bool> multipleInstances { false };
    std::atomic<int> liveInstanceCount { 0 };      // the timer's own
    std::atomic<bool> masterClaimRequested { false };

    int tickCounter = 0;
    int slaveSyncTicks = 0;
    juce::String instanceId;

    // Set by a state load: the next tick recounts before it decides the role.
    std::atomic<bool> recountRequested { false };

    // After a failed attempt at the record, the ticks to wait before the next one: doubling up
    // to maxRecordRetryTicks, so that a name that stays unusable costs little.
    int recordRetryTicks = 0;
    int ticksUntilRecordRetry = 0;

    static constexpr int timerPeriodMs = 100;
    static constexpr int recountEveryTicks = 5;
    static constexpr int heartbeatEveryTicks = 20;
    static constexpr int slaveSyncAfterTicks = 5;
    static constexpr float gainSyncThresholdDb = 0.05f;
    static constexpr int maxRecordRetryTicks = 20;

    void runBlock (juce::AudioBuffer<float>&, bool hostBypassed) noexcept;
    void publishByRole (float gainDb, bool bypassed) noexcept;

    // A Link ID asked for through the parameter (a block or a state load saw it): the timer
    // carries the switch out.
    void noteLinkIdRequest() noexcept;

    void switchLinkId (int newId);
    void noteRecordAttempt (bool attached) noexcept;
    void claimMaster();
    void releaseMasterClaim();
    void updateLinkRole (int liveCount);
    void syncFromMaster();
    void recount();
    bool leads() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumoraAudioProcessor)
};
