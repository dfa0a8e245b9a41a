/*
 * Applies a smoothed decibel gain to the audio and shares gain and bypass with other instances on
 * the same Link ID through a shared record (`link`) and per-instance lock files. The audio thread,
 * in runBlock, meters the input, notes any Link ID change, publishes or reads the gain according
 * to the role, and ramps the gain. The message-thread timer does the slow work: switching Link ID,
 * retrying record creation, claiming master, counting live instances, setting the role, copying a
 * master's values into a slave's parameters and refreshing the lock file. The two threads meet
 * only through atomic fields such as pendingLinkId, linkRole and currentLinkId.
 */
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/settings/LinkId.h"
#include "shared/maths/Decibels.h"
#include "shared/plugin/EditorFactory.h"
#include "shared/plugin/ParameterText.h"

#include <cmath>

namespace
{
    // The per-sample ramp keeps its channel pointers in a fixed stack array of this size, so the
    // audio thread never allocates.
    constexpr int maxRampedChannels = 8;
}

//==============================================================================
LumoraAudioProcessor::LumoraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, PairState::rootTag, createParameterLayout())
{
    gainParam = parameters.getRawParameterValue ("gain");
    linkIdParam = parameters.getRawParameterValue ("linkID");
    bypassParam = parameters.getRawParameterValue ("bypass");

    // The instance ID names this instance in the lock files, so the count of live instances on a
    // Link ID and the letter it is given both rest on it.
    instanceId = LinkLockFiles::makeInstanceId();

    // The starting Link ID comes from the lock files, not the parameter default, and is written
    // into the parameter so the host sees the same value.
    const int id = LumoraLockFiles::findLinkId (instanceId);

    if (auto* p = dynamic_cast<juce::AudioParameterInt*> (parameters.getParameter ("linkID")))
        *p = id;

    currentLinkId = id;
    instanceLetter = LumoraLockFiles::assignInstanceLetter (id, instanceId);

    const float g = getGainDb();
    const bool b = isBypassed();
    // A failed create leaves the instance alone and unlinked; noteRecordAttempt sets how many
    // ticks pass before the timer tries again.
    noteRecordAttempt (link.create (id, g, b));   // on failure the instance runs unlinked; the timer retries

    displayGainDb = g;
    // Until prepareToPlay gives the real sample rate, the ramp length is worked out for 44100 Hz.
    gainSmoother.setRampSteps (DbSmoother::stepsFor (44100.0));
    gainSmoother.setCurrentAndTargetValue (b ? 0.0f : g);
    linkRole = LinkRole::alone;

    startTimer (timerPeriodMs);
}

LumoraAudioProcessor::~LumoraAudioProcessor()
{
    // The timer is stopped first so no tick can touch the link or the lock files while they are
    // being torn down.
    stopTimer();
    releaseMasterClaim();

    link.clearValid();

    // Removing the lock file lowers the live count the other instances see on their next recount.
    LumoraLockFiles::deleteOwnLockFile (currentLinkId, instanceId);
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout LumoraAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "gain", 0 }, "Gain",
        juce::NormalisableRange<float> (-48.0f, 48.0f, 0.01f), 0.0f,
        juce::AudioParameterFloatAttributes().withLabel ({})
                                             .withCategory (juce::AudioProcessorParameter::genericParameter)
                                             .withStringFromValueFunction (dbValueToText)
                                             .withValueFromStringFunction (floatParameterFromText)));
    layout.add (createLinkIdParameter());
    layout.add (createBypassParameter());
    return layout;
}

float LumoraAudioProcessor::getGainDb() const noexcept
{
    if (gainParam == nullptr)
        return 0.0f;
    const float g = gainParam->load();
    // A non-finite parameter value reads as 0 dB, so it never reaches the smoother or the shared
    // record.
    return std::isfinite (g) ? g : 0.0f;
}

int LumoraAudioProcessor::getLinkId() const noexcept
{
    // With no parameter, Link ID 1 is used.
    if (linkIdParam == nullptr)
        return 1;
    return LinkId::fromParameterValue (linkIdParam->load());
}

bool LumoraAudioProcessor::isBypassed() const noexcept
{
    return bypassParam != nullptr && bypassParam->load() > 0.5f;
}

float LumoraAudioProcessor::getTotalAppliedDb() const noexcept
{
    // The total is written by a Tessik in another process: a value that is not a finite number
    // reads as none, any other is held within the range Tessik can apply.
    float total = 0.0f;
    if (! link.readTotalApplied (total) || ! std::isfinite (total))
        return 0.0f;
    // For example, a total of 1e6 dB comes back as GainLinkChannel::maxTotalDb.
    return juce::jlimit (-GainLinkChannel::maxTotalDb, GainLinkChannel::maxTotalDb, total);
}

bool LumoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono or stereo out, and an input that equals the output.
    const auto out = layouts.getMainOutputChannelSet();
    // Stereo in with mono out is rejected, because the input must equal the output.
    return (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo())
        && layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorEditor* LumoraAudioProcessor::createEditor()
{
    return EditorFactory<LumoraAudioProcessor>::createFor (*this);
}

//==============================================================================
void LumoraAudioProcessor::prepareToPlay (double sampleRate, int)
{
    gainSmoother.setSampleRate (sampleRate);
    gainSmoother.setCurrentAndTargetValue (isBypassed() ? 0.0f : getGainDb());
}

void LumoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runBlock (buffer, false);
}

void LumoraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runBlock (buffer, true);
}

void LumoraAudioProcessor::runBlock (juce::AudioBuffer<float>& buffer, bool hostBypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    // Host bypass is recorded on every block, whichever entry point ran.
    hostBypassOn = hostBypassed;

    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = getTotalNumOutputChannels();
    const int numSamples = buffer.getNumSamples();
    const int numChannels = juce::jmin (numInputs, buffer.getNumChannels());

    // Output channels that have no matching input are silenced, so leftover data in the buffer is
    // not passed on.
    if (! buffer.hasBeenCleared())
        for (int ch = numChannels; ch < juce::jmin (numOutputs, buffer.getNumChannels()); ++ch)
            buffer.clear (ch, 0, numSamples);

    // Input metering, before any gain.
    const bool windowClosed = inputMeter.measure (buffer.getArrayOfReadPointers(), numChannels, numSamples);
    peakDb = inputMeter.peakDb();
    // The RMS value changes only when the meter's window closes; the peak follows every block.
    if (windowClosed)
        rmsDb = inputMeter.rmsDb();

    // The audio thread only records the request; the timer does the switch, which touches files.
    noteLinkIdRequest();

    const float g = getGainDb();
    const bool b = isBypassed() || hostBypassed;

    // The gain is published before the early return for host bypass, so linked instances still see
    // this one's state.
    publishByRole (g, b);

    // A jump requested by setStateInformation is carried out here, so only the audio thread moves
    // the smoother while playing.
    gainSmoother.applyPendingJump();

    if (hostBypassed)
    {
        // The host passes the audio on unchanged: the gain in effect is unity.
        gainSmoother.setCurrentAndTargetValue (0.0f);
        return;
    }

    // A bypassed instance ramps toward 0 dB, which is unity gain.
    gainSmoother.setTargetValue (b ? 0.0f : g);

    if (gainSmoother.isSmoothing())
    {
        const int rampChannels = juce::jmin (numChannels, maxRampedChannels);
        float* channels[maxRampedChannels] {};
        for (int ch = 0; ch < rampChannels; ++ch)
            channels[ch] = buffer.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            // Each sample takes the next smoothed dB value as its own linear factor, so the gain
            // changes without a step.
            const float factor = Decibels::dbToGain (gainSmoother.getNextValue());
            for (int ch = 0; ch < rampChannels; ++ch)
                channels[ch][i] *= factor;
        }
    }
    else if (! buffer.hasBeenCleared())
    {
        // When the gain is steady, one factor serves the whole block; a cleared buffer is silent
        // and is skipped.
        const float factor = Decibels::dbToGain (gainSmoother.getCurrentValue());
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.applyGain (ch, 0, numSamples, factor);
    }
}

void LumoraAudioProcessor::noteLinkIdRequest() noexcept
{
    const int requestedId = getLinkId();
    // The request is stored only when the value differs, so an unchanged ID costs the timer
    // nothing.
    if (requestedId != currentLinkId.load())
        pendingLinkId.store (requestedId);
}

void LumoraAudioProcessor::publishByRole (float gainDb, bool bypassed) noexcept
{
    switch (linkRole.load())
    {
        case LinkRole::alone:
        case LinkRole::master:
            link.publish (gainDb, bypassed);
            displayGainDb = gainDb;
            break;

        // A slave does not publish; it shows the master's gain only while the record reads as
        // fresh, and otherwise keeps the last value shown.
        case LinkRole::slave:
        {
            float masterGain = 0.0f;
            bool masterBypassed = false;
            if (link.readFresh (masterGain, masterBypassed))
                displayGainDb = masterGain;
            break;
        }

        // Waiting publishes nothing, so no instance overwrites the record until the role on the
        // Link ID is known.
        case LinkRole::waiting:
        default:
            displayGainDb = gainDb;
            break;
    }
}

//==============================================================================
void LumoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    PairState::write (parameters, *this, destData);
}

void LumoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // When the state cannot be loaded, the gain, role and Link ID stay unchanged.
    if (! PairState::load (data, sizeInBytes, parameters, *this))
        return;

    const float g = getGainDb();
    const bool b = isBypassed();
    // A loaded state jumps to its gain rather than ramping.
    gainSmoother.requestJump (b ? 0.0f : g);
    displayGainDb = g;

    noteLinkIdRequest();

    // The role stays as it is until the next tick recounts the instances on the Link ID.
    recountRequested = true;
}

//==============================================================================
bool LumoraAudioProcessor::leads() const noexcept
{
    const auto role = linkRole.load();
    return role == LinkRole::alone || role == LinkRole::master;
}

void LumoraAudioProcessor::claimMaster()
{
    // The letter in the shared record is what every instance reads to decide who is master; this
    // one takes the role at once.
    link.setMasterLetter (instanceLetter.load());
    linkRole = LinkRole::master;
}

void LumoraAudioProcessor::releaseMasterClaim()
{
    // Whatever the role: a master left alone keeps its letter in the record.
    const char letter = instanceLetter.load();
    // The letter is cleared only when the record still holds this instance's own letter, so a
    // later master's claim is not erased.
    if (letter != 0 && link.masterLetter() == letter)
        link.setMasterLetter (0);
}

void LumoraAudioProcessor::updateLinkRole (int liveCount)
{
    if (liveCount > 1)
    {
        multipleInstances = true;
        // Without a mapped record, no master can be read, and the instance waits.
        const char master = link.isMapped() ? link.masterLetter() : 0;

        if (master == 0)
            linkRole = LinkRole::waiting;
        else if (master == instanceLetter.load())
            linkRole = LinkRole::master;
        else
            linkRole = LinkRole::slave;
    }
    else
    {
        multipleInstances = false;
        linkRole = LinkRole::alone;
    }
}

void LumoraAudioProcessor::recount()
{
    const int n = LumoraLockFiles::countLiveInstances (currentLinkId.load());
    liveInstanceCount = n;
    updateLinkRole (n);
}

void LumoraAudioProcessor::syncFromMaster()
{
    // Leaving the slave role resets the wait, so every new slave waits again before copying.
    if (linkRole.load() != LinkRole::slave)
    {
        slaveSyncTicks = 0;
        return;
    }

    if (slaveSyncTicks < slaveSyncAfterTicks)
    {
        ++slaveSyncTicks;
        return;
    }

    float masterGain = 0.0f;
    bool masterBypassed = false;
    // A stale or unreadable record changes nothing.
    if (! link.readFresh (masterGain, masterBypassed))
        return;

    if (auto* gain = parameters.getParameter ("gain"))
        if (std::abs (getGainDb() - masterGain) > gainSyncThresholdDb)
            gain->setValueNotifyingHost (gain->convertTo0to1 (masterGain));

    if (auto* bypass = parameters.getParameter ("bypass"))
        if (isBypassed() != masterBypassed)
            bypass->setValueNotifyingHost (masterBypassed ? 1.0f : 0.0f);
}

void LumoraAudioProcessor::switchLinkId (int newId)
{
    const int oldId = currentLinkId.load();

    // No publishing until the role on the new Link ID is known.
    linkRole = LinkRole::waiting;
    // The claim is released while the record still refers to the old Link ID.
    releaseMasterClaim();

    LumoraLockFiles::moveLockFile (oldId, newId, instanceId, instanceLetter.load());

    const float g = getGainDb();
    const bool b = isBypassed();

    // Always as a writer: an instance whose earlier create failed must still be able to lead.
    // Another Link ID is another name: its first attempt comes without waiting.
    recordRetryTicks = 0;
    // With a success, the next failure waits 1 tick; failures then wait 2, 4 and so on, up to
    // maxRecordRetryTicks.
    noteRecordAttempt (link.isWriter() ? link.switchTo (newId, g, b) : link.create (newId, g, b));

    currentLinkId = newId;
    displayGainDb = g;

    // Letters are handed out per Link ID, so the instance gets a new one after the move.
    instanceLetter = LumoraLockFiles::assignInstanceLetter (newId, instanceId);

    recount();
    // A leader writes its values at once, so the new record does not wait for the next audio
    // block.
    if (leads())
        link.publish (g, b);
}

void LumoraAudioProcessor::noteRecordAttempt (bool attached) noexcept
{
    // Success resets the wait to 0; a failure doubles it, with a minimum of 1. For example, 0
    // becomes 1, then 2, then 4.
    recordRetryTicks = attached ? 0 : juce::jlimit (1, maxRecordRetryTicks, recordRetryTicks * 2);
    ticksUntilRecordRetry = recordRetryTicks;
}

void LumoraAudioProcessor::timerCallback()
{
    // 1. Link ID switch. The request is a copy of the Link ID value as a block or a state load
    // saw it, and the value may have changed since: switch to the ID the value names now, and
    // not at all when it is back on the current one.
    if (pendingLinkId.exchange (-1) != -1)
    {
        // For example, a request for 3 that is back to 1, the current ID, by the time this runs
        // makes no switch.
        const int target = getLinkId();
        if (target != currentLinkId.load())
            switchLinkId (target);
    }

    // 2. Without a record (its creation failed), try again when the wait is over.
    if (! link.isMapped() && --ticksUntilRecordRetry <= 0)
        noteRecordAttempt (link.create (currentLinkId.load(), getGainDb(), isBypassed()));

    // 3. Master claim.
    if (masterClaimRequested.exchange (false))
        claimMaster();

    // 4. Live count, every fifth tick or when a state load asked for it.
    int n = liveInstanceCount.load();
    const bool recountAsked = recountRequested.exchange (false);
    // The recount shares tickCounter with the heartbeat, so it falls on the counter values 0,
    // recountEveryTicks and so on, before the heartbeat wraps the counter.
    if (tickCounter % recountEveryTicks == 0 || recountAsked)
    {
        n = LumoraLockFiles::countLiveInstances (currentLinkId.load());
        liveInstanceCount = n;
    }

    // 5. Role.
    updateLinkRole (n);

    // 6. Slave synchronisation.
    syncFromMaster();

    // 7. Heartbeat.
    if (++tickCounter >= heartbeatEveryTicks)
    {
        tickCounter = 0;
        // Refreshing the lock file keeps this instance counted as live by the others.
        LumoraLockFiles::refreshLockFile (currentLinkId.load(), instanceId, instanceLetter.load());
    }
}
