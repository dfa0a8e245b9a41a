#pragma once

#include "gainpair/link/DbSmoother.h"
#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/settings/PairParameters.h"
#include "gainpair/settings/PairState.h"
#include "shared/maths/BlockMeter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Tessik, the compensating end of the gain pair. It reads the gain of the Lumora instance that
// leads its Link ID from the shared link record, applies the negated gain plus its own trim, and
// writes the total it applies back into the record.
class TessikAudioProcessor : public juce::AudioProcessor,
                             public PairEditorSettings,
                             private juce::Timer
{
public:
    TessikAudioProcessor();
    ~TessikAudioProcessor() override;

    const juce::String getName() const override { return "Tessik"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    // The host's own bypass switch: the audio passes unchanged, and the link goes on.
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
    // What the editor reads. Everything here may be called on the message thread while audio
    // runs; the values are single atomic words written by the audio thread or the link timer.

    // Parameter values as the processor reads them (raw values; safe defaults when missing).
    float getTrimDb() const noexcept;
    int getLinkId() const noexcept;
    bool isBypassed() const noexcept;

    // The host's own bypass switch (JUCE's VST3 wrapper adds it beside "bypass"): engaged while
    // the host's last block went through processBlockBypassed. Tessik then applies nothing.
    bool isHostBypassed() const noexcept { return hostBypassOn.load(); }

    // The Link ID in use, and a switch the linkID parameter asked for that the timer has not
    // made yet (-1: none).
    int getCurrentLinkId() const noexcept { return currentLinkId.load(); }
    int getPendingLinkId() const noexcept { return pendingLinkId.load(); }

    // The partner's gain and bypass from the last accepted record, and the total gain the last
    // block applied (the negated partner gain plus the trim; 0 under the host's bypass).
    float getPeerGainDb() const noexcept { return peerGainDb.load(); }
    bool isPeerBypassed() const noexcept { return peerBypassed.load(); }
    float getTotalAppliedDb() const noexcept { return totalAppliedDb.load(); }

    // Output levels in dB (floor -100) for the editor's meter.
    float getPeakDb() const noexcept { return peakDb.load(); }
    float getRmsDb() const noexcept { return rmsDb.load(); }

    // The parameter tree ("PARAMETERS"): "trim", "linkID" and "bypass".
    juce::AudioProcessorValueTreeState parameters;

private:
    // Every lock-file rewrite, Link ID switch and reopen of the record happens on this period.
    static constexpr int timerIntervalMs = 2000;

    // The partner's gain comes from another process: an accepted value is held within
    // Lumora's range, and the total Tessik applies within the sum of both ranges.
    static constexpr float maxPeerGainDb = GainLinkChannel::maxGainDb;
    static constexpr float maxTotalDb = GainLinkChannel::maxTotalDb;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The 2000 ms tick on the message thread: a pending Link ID switch, the lock-file
    // heartbeat and, while no record is mapped, another attempt to open it.
    void timerCallback() override;

    // Tests drive the link timer by hand.
    friend struct LinkTimerTestAccess;

    // The Link ID a new instance takes: the freshest live Lumora on an ID without a live
    // Tessik, else the first ID without any live instance, else 1.
    int findLinkId();

    std::atomic<float>* trimParam = nullptr;
    std::atomic<float>* linkIdParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;

    GainLinkChannel link;

    std::atomic<int> currentLinkId { -1 };
    std::atomic<int> pendingLinkId { -1 };

    std::atomic<float> peerGainDb { 0.0f };
    std::atomic<float> totalAppliedDb { 0.0f };
    std::atomic<bool> peerBypassed { false };
    std::atomic<bool> hostBypassOn { false };

    std::atomic<float> peakDb { -60.0f };
    std::atomic<float> rmsDb { -60.0f };

    DbSmoother compensationSmoother, trimSmoother;

    BlockMeter outputMeter { 512, Decibels::floorDb };   // audio thread only

    juce::String instanceId;

    float compensationFor (float gainDb, bool bypassed) const noexcept { return bypassed ? 0.0f : -gainDb; }
    float trimTarget() const noexcept;

    // Takes the partner's values from a valid, fresh record; false leaves them as they were.
    bool acceptFreshRecord() noexcept;

    // A Link ID asked for through the parameter (a block or a state load saw it): the timer
    // carries the switch out.
    void noteLinkIdRequest() noexcept;

    // The audio thread's link and meter duties, with or without the host's bypass.
    void writeTotalApplied (float totalDb) noexcept;
    void meterOutput (const juce::AudioBuffer<float>&) noexcept;

    juce::File getLockFile() const;
    void startLink();
    void switchLinkId();
    void refreshLockFile();
    void reopenRecord();
    void deleteOwnLockFile();
    void writeOwnLockFile (int id, bool createFolder);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessikAudioProcessor)
};
